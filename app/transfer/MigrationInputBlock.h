#pragma once
// While the migration runs it lets window messages through so the wizard repaints and its
// Stop button works; input to every other window is held back meanwhile, so nothing runs a
// statement inside the run's open transaction and nothing is closed under it. The windows
// named as allowed (the type map, whose changes apply to the tables that follow) and modal
// boxes stay usable.
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class MigrationInputBlock : public QObject {
public:
    MigrationInputBlock(QWidget* allowed, QStringList allowedWindows);
    ~MigrationInputBlock() override;
    MigrationInputBlock(const MigrationInputBlock&) = delete;
    MigrationInputBlock& operator=(const MigrationInputBlock&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> m_allowed;
    QStringList m_allowedWindows;
};
