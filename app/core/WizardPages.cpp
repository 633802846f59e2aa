/*
 * Makes a tab widget follow a wizard's buttons: ConnectPages reports each change, ShowPage marks
 * its own as wanted and GuardPage undoes the others.
 */
#include "WizardPages.h"
#include <QTabWidget>
#include <memory>

namespace wizard {

void ConnectPages(QTabWidget* tabs, QObject* owner, std::function<void(int previousTab)> click) {
    auto shown = std::make_shared<int>(tabs->currentIndex() < 0 ? 0 : tabs->currentIndex());
    QObject::connect(tabs, &QTabWidget::currentChanged, owner, [shown, click = std::move(click)](int now) {
        // Read and replaced before click runs, since GuardPage may change the page and re-enter
        // this lambda.
        const int before = *shown;
        *shown = now;
        click(before);
    });
}

void ShowPage(QTabWidget* tabs, bool& bTabNav, int page) {
    bTabNav = true;
    tabs->setCurrentIndex(page);
    // no change event comes when the page already shows
    bTabNav = false;
}

void GuardPage(QTabWidget* tabs, bool& bTabNav, bool& bTabRevert, int previousTab) {
    if (bTabNav || bTabRevert) {
        bTabNav = false;
        bTabRevert = false;
        return;
    }
    bTabRevert = true;
    // This fires a nested GuardPage call, which sees bTabRevert and returns.
    tabs->setCurrentIndex(previousTab);
    bTabNav = false;
    bTabRevert = false;
}

} // namespace wizard
