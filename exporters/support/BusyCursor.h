#pragma once
// The busy cursor for as long as an export writes, whatever ends it.
#include <QApplication>

namespace ExporterSupport {

struct BusyCursor {
    BusyCursor() { QApplication::setOverrideCursor(Qt::BusyCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

} // namespace ExporterSupport
