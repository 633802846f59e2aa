#pragma once
// The report viewer: one report shown with the rows of its SQL, which runs on the session
// connection inside a read-only transaction. Every View opens a viewer of its own.
#include "platform/ado/Ado.h"
#include "platform/report/ReportViewer.h"
#include <QWidget>

class frmReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit frmReportViewer(QWidget* parent = nullptr);

    void Form_Load();
    void RunReport(const QString& szFile, const QString& szSQL, bool bShowTree);
    // The viewer control's print and export buttons.
    void crViewer_PrintReport();
    void crViewer_ExportReport();

    report::ReportViewer* crViewer;
    // The window's rows, open while it shows the report.
    ado::Recordset rsReport;
};
