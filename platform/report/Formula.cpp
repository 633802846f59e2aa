/*
 * Parses a report formula into a tree of nodes, ties the tree to a data source and computes its
 * text for one row. Parse checks the syntax alone; bind then looks up field columns and function
 * libraries and stores them in the nodes; evaluate walks the tree using what bind stored. Bind
 * must therefore come before evaluate, and the data given to evaluate must have the same column
 * order as the data that was bound.
 */
#include "Formula.h"
#include "FunctionLibraries.h"

namespace report {

struct Formula::Node {
    enum Kind { Literal, Field, Call, Concat } kind = Literal;
    QVariant value;                       // Literal
    QString name;                         // Field, Call
    int column = -1;                      // Field, once bound
    std::shared_ptr<_FunctionLibrary> library;  // Call, once bound
    std::vector<Node> args;               // Call arguments, Concat parts
};

namespace {

// IfEqual is handled in this file instead of by a library, so that only the chosen branch is
// evaluated. Binding and evaluation both ask here, which keeps them agreed on which calls are
// built in.
bool isIfEqual(const Formula::Node& n) {
    return n.kind == Formula::Node::Call && n.name.compare(QLatin1String("IfEqual"), Qt::CaseInsensitive) == 0;
}

// A recursive descent parser: concat reads terms joined by &, and term calls concat again for
// function arguments. The index i moves forward only, and both methods leave it just past what
// they have read. The text is held by reference and must outlive the parser.
class Parser {
public:
    Parser(const QString& t) : s(t) {}
    Formula::Node parse() {
        Formula::Node n = concat();
        skip();
        // Whatever is left after a full expression is an error. There is no arithmetic, so 5-3
        // reads 5 and then stops at the minus sign.
        if (i < s.size()) fail(QStringLiteral("unexpected \"%1\"").arg(s.mid(i, 1)));
        return n;
    }

private:
    const QString& s;
    qsizetype i = 0;

    [[noreturn]] void fail(const QString& why) {
        throw platform::Error(err::InvalidFormat,
                              QStringLiteral("Formula error at position %1 of \"%2\": %3").arg(i + 1).arg(s, why),
                              QStringLiteral("Report Engine"));
    }
    void skip() {
        while (i < s.size() && s[i].isSpace()) ++i;
    }
    Formula::Node concat() {
        Formula::Node first = term();
        skip();
        // A single term is returned unwrapped and keeps its type, so a number passed to a function
        // arrives as a number. A Concat node would turn it into text.
        if (i >= s.size() || s[i] != QLatin1Char('&')) return first;
        Formula::Node n;
        n.kind = Formula::Node::Concat;
        n.args.push_back(std::move(first));
        while (i < s.size() && s[i] == QLatin1Char('&')) {
            ++i;
            n.args.push_back(term());
            skip();
        }
        return n;
    }
    Formula::Node term() {
        skip();
        if (i >= s.size()) fail(QStringLiteral("a value is missing"));
        Formula::Node n;
        const QChar c = s[i];
        if (c == QLatin1Char('{')) {
            // The name runs to the first closing brace, so it cannot contain one. Blanks around it
            // are dropped: { Price } names the column Price.
            const qsizetype end = s.indexOf(QLatin1Char('}'), i);
            if (end < 0) fail(QStringLiteral("\"}\" is missing"));
            n.kind = Formula::Node::Field;
            n.name = s.mid(i + 1, end - i - 1).trimmed();
            if (n.name.isEmpty()) fail(QStringLiteral("a field name is missing"));
            i = end + 1;
            return n;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
            QString text;
            ++i;
            for (;;) {
                if (i >= s.size()) fail(QStringLiteral("the text is not closed"));
                if (s[i] == c) {
                    // A doubled quote stands for one quote character inside the text: 'it''s'
                    // gives it's. The other kind of quote needs no doubling.
                    if (i + 1 < s.size() && s[i + 1] == c) {
                        text += c;
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                text += s[i++];
            }
            n.value = text;
            return n;
        }
        if (c.isDigit() || c == QLatin1Char('-') || c == QLatin1Char('.')) {
            // The first character is taken unconditionally, so a minus sign is accepted at the
            // start only. The loop takes any run of digits and points and leaves it to the
            // conversions below to reject 1.2.3 or a lone minus.
            const qsizetype start = i++;
            while (i < s.size() && (s[i].isDigit() || s[i] == QLatin1Char('.'))) ++i;
            const QString num = s.mid(start, i - start);
            bool ok = false;
            // Whole numbers are tried first so that 42 stays an integer. 1.5, or a number too
            // large for 64 bits, falls through to double.
            const qlonglong whole = num.toLongLong(&ok);
            if (ok) {
                n.value = whole;
                return n;
            }
            const double d = num.toDouble(&ok);
            if (!ok) fail(QStringLiteral("\"%1\" is not a number").arg(num));
            n.value = d;
            return n;
        }
        if (c.isLetter() || c == QLatin1Char('_')) {
            const qsizetype start = i;
            while (i < s.size() && (s[i].isLetterOrNumber() || s[i] == QLatin1Char('_'))) ++i;
            n.kind = Formula::Node::Call;
            n.name = s.mid(start, i - start);
            skip();
            // A bare word is an error, since fields need braces and texts need quotes.
            if (i >= s.size() || s[i] != QLatin1Char('(')) fail(QStringLiteral("\"(\" is missing after %1").arg(n.name));
            ++i;
            skip();
            // The empty argument list is handled before the loop, because concat insists on at
            // least one term.
            if (i < s.size() && s[i] == QLatin1Char(')')) {
                ++i;
                return n;
            }
            for (;;) {
                n.args.push_back(concat());
                skip();
                if (i < s.size() && s[i] == QLatin1Char(',')) {
                    ++i;
                    continue;
                }
                if (i < s.size() && s[i] == QLatin1Char(')')) {
                    ++i;
                    return n;
                }
                fail(QStringLiteral("\")\" is missing"));
            }
        }
        fail(QStringLiteral("unexpected \"%1\"").arg(QString(c)));
    }
};

// Resolves the arguments before the node itself, so the innermost missing field or function is the
// one reported. Binding again to other data overwrites the earlier columns.
void bindNode(Formula::Node& n, const DataSource& data, const QString& formula) {
    for (auto& a : n.args) bindNode(a, data, formula);
    if (n.kind == Formula::Node::Field) {
        n.column = data.columnIndex(n.name);
        if (n.column < 0)
            throw platform::Error(err::FieldMissing,
                                  QStringLiteral("The field {%1} of the formula \"%2\" is not in the report's data.").arg(n.name, formula),
                                  QStringLiteral("Report Engine"));
    }
    if (isIfEqual(n)) {
        // valueOf indexes the four arguments without a check, so the count has to be settled here.
        if (n.args.size() != 4)
            throw platform::Error(err::InvalidFormat, QStringLiteral("IfEqual takes four arguments in \"%1\".").arg(formula),
                                  QStringLiteral("Report Engine"));
    } else if (n.kind == Formula::Node::Call) {
        n.library = FunctionLibraries::instance().find(n.name);
        if (!n.library)
            throw platform::Error(err::InvalidFormat,
                                  QStringLiteral("The formula function %1 is not known (no formula function library has it).").arg(n.name),
                                  QStringLiteral("Report Engine"));
    }
}

QVariant valueOf(const Formula::Node& n, const DataSource& data, long long row) {
    switch (n.kind) {
    case Formula::Node::Literal:
        return n.value;
    case Formula::Node::Field:
        if (n.column < 0) throw platform::Error(err::FieldMissing, QStringLiteral("The formula is not bound to data."));
        // NULL becomes an invalid QVariant, so a library function can tell it from empty text. In
        // a concatenation or a comparison it turns into "".
        return data.isNull(row, n.column) ? QVariant() : QVariant(data.text(row, n.column));
    case Formula::Node::Call: {
        if (isIfEqual(n)) {
            // The comparison is on text and respects case. The number 42 equals the text "42" and
            // NULL equals "", but a bare 1.50 has become 1.5 and differs from the text "1.50".
            const bool same = valueOf(n.args[0], data, row).toString() == valueOf(n.args[1], data, row).toString();
            return valueOf(n.args[same ? 2 : 3], data, row);
        }
        QVariantList args;
        for (const auto& a : n.args) args << valueOf(a, data, row);
        // The library pointer was stored by bindNode. The arguments are all evaluated first, in
        // the order they are written.
        return n.library->Call(n.name, args);
    }
    case Formula::Node::Concat: {
        QString out;
        for (const auto& a : n.args) out += valueOf(a, data, row).toString();
        return out;
    }
    }
    return {};
}

} // namespace

Formula Formula::Parse(const QString& text) {
    Formula f;
    f.m_text = text;
    // The parser throws on a syntax error, so a Formula that is returned has a complete tree,
    // though not yet a bound one.
    f.m_root = std::make_shared<Node>(Parser(text).parse());
    return f;
}

void Formula::bind(const DataSource& data) { bindNode(*m_root, data, m_text); }

QString Formula::evaluate(const DataSource& data, long long row) const {
    // The result is text whatever the root node yields: a formula of one NULL field gives "".
    return valueOf(*m_root, data, row).toString();
}

} // namespace report
