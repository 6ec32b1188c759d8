#include "Names.h"

#include "cby.h"

namespace core {

namespace {

// Capitals one character at a time, so a letter never turns into two ("ß" stays as it is).
QString capitals(const QString& text) {
    QString out = text;
    for (QChar& c : out) c = c.toUpper();
    return out;
}

void capitaliseAt(QString& text, qsizetype index) {
    if (index >= 0 && index < text.size()) text[index] = text.at(index).toUpper();
}

bool isApostrophe(QChar c) { return c == QLatin1Char('\'') || c == QChar(0x2019); }

// The parts of a name joined within a word start with capitals too: after a hyphen (Smith-Jones)
// and after the apostrophe of a one-letter prefix (O'Brien, D'Arcy). An apostrophe later in a word
// is left alone, so that "John's" keeps its small s.
void capitaliseJoins(QString& text) {
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('-')) {
            capitaliseAt(text, i + 1);
        } else if (isApostrophe(c) && i >= 1 && text.at(i - 1).isLetter() &&
                   (i == 1 || text.at(i - 2) == QLatin1Char(' ') || text.at(i - 2) == QLatin1Char('-'))) {
            capitaliseAt(text, i + 1);
        }
    }
}

}  // namespace

QString Format_surname(const QString& surname, const NameOptions& options) {
    QString s = trimBlanks(surname);
    if (options.Optcapital) {
        capitaliseAt(s, 0);
        capitaliseJoins(s);
    }
    if (options.Optsurname) s = capitals(s);
    return s;
}

QString Capitalise_words(const QString& text, const NameOptions& options) {
    if (text.isEmpty()) return text;
    if (!options.Optcapital) return text;
    QString s = text + QLatin1Char(' ');
    for (qsizetype i = 0; i + 1 < s.size(); ++i)
        if (s.at(i) == QLatin1Char(' ')) capitaliseAt(s, i + 1);
    capitaliseJoins(s);
    return trimBlanks(s);
}

QString Capitalise_first(QString& text, const NameOptions& options) {
    if (!text.isEmpty() && options.Optcapital) capitaliseAt(text, 0);
    return text;
}

QString Surname_of(QString& name, const NameOptions& options) {
    name = trimBlanks(name);
    if (!name.contains(QLatin1Char(' '))) name = QStringLiteral(" ");
    return Format_surname(name.mid(name.lastIndexOf(QLatin1Char(' ')) + 1), options);
}

QString Forenames_of(QString& name, const NameOptions& options) {
    name = trimBlanks(name);
    const qsizetype lastBlank = name.lastIndexOf(QLatin1Char(' '));
    const QString forenames = lastBlank >= 0 ? trimBlanks(name.left(lastBlank)) : name;
    return Capitalise_words(forenames, options);
}

QVariant Full_date_value(const QString& text, cby& dates) {
    try {
        QString copy = text;
        if (dates.Words(copy) != 3) return QVariant();
        if (const auto date = readDayMonthYear(text)) return *date;
    } catch (const DateError&) {
    }
    return QVariant();
}

QString IGI_relative(QString& relatives, const QString& role, const QString& typeLetter) {
    relatives = trimBlanks(relatives);
    const qsizetype slash = relatives.indexOf(QLatin1Char('/'));
    const QString first = slash >= 0 ? relatives.left(slash) : relatives;
    const QString second = slash >= 0 ? relatives.mid(slash + 1) : QString();
    if (typeLetter == QLatin1String("M")) return role == QLatin1String("Spouse") ? first : QString();
    if (role == QLatin1String("Father")) return first;
    if (role == QLatin1String("Mother")) return second;
    return {};
}

}  // namespace core
