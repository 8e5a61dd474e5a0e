/*
 * Packs a list of strings into one line and splits such a line again, with two different readers.
 * FromCommaText undoes ToCommaText and takes blanks as separators, while CommentLines splits at
 * commas only. Both undouble quotes inside a quoted run; neither reports malformed text, and a
 * missing closing quote simply runs to the end.
 */
#include "CommaText.h"

namespace {

bool needsQuotes(const QString& item)
{
    // Unquoted, a list of one empty item would become the same empty text as an empty list.
    if (item.isEmpty())
        return true;
    for (const QChar c : item) {
        if (c.unicode() <= ' ' || c == ',' || c == '"')
            return true;
    }
    return false;
}

bool isSeparatorBlank(QChar c)
{
    return c.unicode() <= ' ';
}

}  // namespace

QString ToCommaText(const QStringList& items)
{
    QStringList parts;
    for (const QString& item : items) {
        if (!needsQuotes(item)) {
            parts << item;
            continue;
        }
        QString inner = item;
        inner.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        parts << '"' + inner + '"';
    }
    return parts.join(',');
}

QStringList FromCommaText(const QString& text)
{
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isSeparatorBlank(text[i]))
            ++i;
    };
    skipBlanks();
    // Each pass moves on by at least one character: at a comma the item stays empty and the comma
    // is then consumed, so a,,b gives a, an empty item and b.
    while (i < n) {
        QString item;
        if (text[i] == '"') {
            for (++i; i < n; ++i) {
                if (text[i] == '"') {
                    if (i + 1 < n && text[i + 1] == '"') {
                        item += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i];
            }
        } else {
            while (i < n && text[i] != ',' && !isSeparatorBlank(text[i]))
                item += text[i++];
        }
        items << item;
        skipBlanks();
        if (i < n && text[i] == ',') {
            ++i;
            skipBlanks();
            if (i == n)
                items << QString();   // a final comma ends with an empty item
        }
    }
    return items;
}

QStringList CommentLines(const QString& text)
{
    QStringList lines;
    if (text.trimmed().isEmpty())
        return lines;
    QString line;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A doubled quote counts as one only inside quotes; any other quote flips the state, so
        // "x,y",z gives two lines, the first being x,y.
        if (c == '"') {
            if (quoted && i + 1 < text.size() && text[i + 1] == '"') {
                line += '"';
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == ',' && !quoted) {
            lines << line.trimmed();
            line.clear();
        } else {
            line += c;
        }
    }
    lines << line.trimmed();
    return lines;
}

QStringList MemoLines(const QString& text)
{
    return text.isEmpty() ? QStringList() : text.split('\n');
}
