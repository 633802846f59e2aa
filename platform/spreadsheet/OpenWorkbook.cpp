#include "Workbook.h"
#include "platform/shell/Shell.h"

namespace spreadsheet {

namespace {
OpenHook& hook() {
    static OpenHook h;
    return h;
}
} // namespace

void setOpenHook(OpenHook h) { hook() = std::move(h); }

int OpenWorkbook(const QString& path) {
    if (hook()) return hook()(path);
    return shell::Open(path);
}

} // namespace spreadsheet
