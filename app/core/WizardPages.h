#pragma once
// The page navigation the wizards share (query, import, migration): only their buttons change
// the page; a click on a page header is put back. Each window keeps its two flags, bTabNav
// (set by a button just before it changes the page) and bTabRevert (set while a header click
// is put back), and its tabWizard_Click handler, which calls GuardPage.
//
//   wizard::ConnectPages(tabWizard, this, [this](int before) { tabWizard_Click(before); });
//   void frmX::tabWizard_Click(int previousTab) { wizard::GuardPage(tabWizard, bTabNav, bTabRevert, previousTab); }
#include <QObject>
#include <functional>

class QTabWidget;

namespace wizard {

// Hands `click` the page shown before every page change of `tabs`.
void ConnectPages(QTabWidget* tabs, QObject* owner, std::function<void(int previousTab)> click);
// Shows the page as a button does: the change stands.
void ShowPage(QTabWidget* tabs, bool& bTabNav, int page);
// The guard of a page change: with either flag set both are cleared and the change stands;
// otherwise the page before is shown again.
void GuardPage(QTabWidget* tabs, bool& bTabNav, bool& bTabRevert, int previousTab);

} // namespace wizard
