#pragma once
// While the migration runs it lets window messages through so the wizard repaints and its
// Stop button works; input to every other window is held back meanwhile, so nothing runs a
// statement inside the run's open transaction and nothing is closed under it.
#include <QObject>
#include <QPointer>
#include <QWidget>

class MigrationInputBlock : public QObject {
public:
    explicit MigrationInputBlock(QWidget* allowed);
    ~MigrationInputBlock() override;
    MigrationInputBlock(const MigrationInputBlock&) = delete;
    MigrationInputBlock& operator=(const MigrationInputBlock&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_allowed;
};
