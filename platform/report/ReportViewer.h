#pragma once
// The report viewer control: one page of a laid-out report at a time, with page navigation,
// zoom, the group tree (a click goes to the group's page) and a search that goes to the next
// line holding the text. Only the page on show is drawn and kept; print and export are asked
// of the host, which owns printers and files.
#include "ReportLayout.h"
#include <QWidget>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSplitter;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class ReportViewer : public QWidget {
    Q_OBJECT
public:
    explicit ReportViewer(QWidget* parent = nullptr);

    // The group tree: whether it can be had at all, and whether it is shown.
    void setEnableGroupTree(bool on);
    void setDisplayGroupTree(bool on);
    bool enableGroupTree() const { return m_treeEnabled; }
    bool displayGroupTree() const { return m_treeShown; }

    void setReportSource(std::shared_ptr<ReportLayout> layout);
    std::shared_ptr<ReportLayout> reportSource() const { return m_layout; }
    // Shows the report from its first page.
    void ViewReport();

    int currentPage() const { return m_page; }   // 0-based, -1 before ViewReport
    int pageCount() const;
    void showPage(int page);
    void showFirstPage() { showPage(0); }
    void showPreviousPage() { showPage(m_page - 1); }
    void showNextPage() { showPage(m_page + 1); }
    void showLastPage() { showPage(pageCount() - 1); }

    int zoom() const { return m_zoom; }
    void setZoom(int percent);

    // Goes to the next line (after the last hit) holding the text; false when there is none
    // after it (the next search starts at the top again).
    bool search(const QString& text);
    long long highlightedLine() const { return m_hit; }

    QTreeWidget* groupTreeWidget() const { return m_tree; }
    QLabel* pageLabel() const { return m_pageText; }
    // The drawing on show (empty before ViewReport).
    QImage pageImage() const;

signals:
    void printRequested();
    void exportRequested();

private:
    void render();
    void fillTree();
    void treeClicked(QTreeWidgetItem* item);

    std::shared_ptr<ReportLayout> m_layout;
    bool m_treeEnabled = true, m_treeShown = true;
    int m_page = -1;
    int m_zoom = 100;
    long long m_hit = -1;
    QToolButton* m_treeButton;
    QLabel* m_pageText;
    QComboBox* m_zoomBox;
    QLineEdit* m_searchText;
    QSplitter* m_split;
    QTreeWidget* m_tree;
    QScrollArea* m_scroll;
    QLabel* m_canvas;
};

} // namespace report
