#pragma once
// Numbers that libraries write or read with the C library (printf, strtod) follow the C
// locale while the scope lasts, whatever locale the program runs in: no "1,5".
#include <clocale>
#include <locale.h>

namespace catalog::detail {

class CNumericScope {
public:
    CNumericScope() {
        static locale_t c = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
        m_previous = c ? uselocale(c) : static_cast<locale_t>(nullptr);
    }
    ~CNumericScope() {
        if (m_previous) uselocale(m_previous);
    }
    CNumericScope(const CNumericScope&) = delete;
    CNumericScope& operator=(const CNumericScope&) = delete;

private:
    locale_t m_previous;
};

} // namespace catalog::detail
