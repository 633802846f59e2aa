#pragma once
// The formulas of a report. A formula is a text of
//   {field}                      a field of the row
//   "text" or 'text'             a text ("" or '' inside stands for one quote)
//   12, -3, 1.5                  a number
//   Name(arg, ...)               a function of a formula function library
//   IfEqual(a, b, then, else)    `then` where a and b are the same text, else `else`
//                                (only the branch taken is worked out)
//   a & b                        the texts joined
// Functions are looked up in the libraries when the formula is bound to its data.
#include "DataSource.h"
#include <memory>
#include <vector>

namespace report {

class Formula {
public:
    // Raises InvalidFormat with the position of the fault.
    static Formula Parse(const QString& text);
    // Resolves fields and functions; raises FieldMissing or InvalidFormat ("unknown function").
    void bind(const DataSource& data);
    // The value of the formula for one row; raises what a function raised.
    QString evaluate(const DataSource& data, long long row) const;
    QString text() const { return m_text; }

    struct Node;
private:
    QString m_text;
    std::shared_ptr<Node> m_root;
};

} // namespace report
