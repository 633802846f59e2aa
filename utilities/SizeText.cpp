#include "SizeText.h"
#include <QLocale>

namespace ostrel {

std::pair<QString, QString> formatSize(double bytes) {
    static const char* const units[] = {"b", "Kb", "Mb", "Gb", "Tb"};
    double v = bytes;
    int unit = 0;
    // Tb is the last unit, however large the count.
    while (unit < 4 && v >= 1024.0) {
        v /= 1024.0;
        ++unit;
    }
    QLocale loc = QLocale::system();
    loc.setNumberOptions(QLocale::OmitGroupSeparator);
    return {loc.toString(v, 'f', 2), QString::fromLatin1(units[unit])};
}

} // namespace ostrel
