#pragma once
// A window that lives only in the tests, in a folder of its own, as a new window of the
// program would: its class and its registration file, nothing in the core or the frame.
#include "Refreshable.h"
#include <QWidget>

class frmProbe : public QWidget, public Refreshable {
    Q_OBJECT
public:
    frmProbe() { setObjectName(QStringLiteral("frmProbe")); setWindowTitle(QStringLiteral("Probe")); }
    void cmdRefresh_Click() override { ++refreshed; }
    int refreshed = 0;
};
