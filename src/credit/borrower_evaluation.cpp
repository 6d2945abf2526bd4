/*
 * Reads and stores a borrower's credit evaluation: item scores in TXYClassPJ, particulars and
 * grade in TBuy, and grade ranges from TXYStandard. The option-cell helpers build and take apart
 * the "name, line break, <low-high>" text shown in the evaluation grid. saveEvaluation ties the
 * rest together: it sums the scores, looks up the grade and rewrites both tables in one
 * transaction.
 */
#include "credit/borrower_evaluation.h"

#include <QRegularExpression>

#include "frame/database.h"

namespace kelvane {

std::optional<ScoreRange> parseScoreRange(const QString& text) {
    // Not anchored, so the first <low-high> anywhere in the text is taken; "Good\n<3-7>" gives low
    // 3 and high 7, and "<-5--1>" gives -5 and -1.
    static const QRegularExpression range(QStringLiteral("<\\s*(-?\\d+)\\s*-\\s*(-?\\d+)\\s*>"));
    const QRegularExpressionMatch m = range.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    bool lowOk = false;
    bool highOk = false;
    const ScoreRange r{m.captured(1).toInt(&lowOk), m.captured(2).toInt(&highOk)};
    // A number too large for int fails toInt, so the whole range is refused.
    if (!lowOk || !highOk)
        return std::nullopt;
    return r;
}

QString optionCellText(const ScoreOption& option) {
    return option.name + u'\n' + u'<' + option.low + u'-' + option.high + u'>';
}

QString optionNameOfCell(const QString& cell) {
    // Text without a line break is returned whole.
    return cell.section(QLatin1Char('\n'), 0, 0);
}

std::optional<EvaluatedBorrower> readEvaluatedBorrower(Database& db, qint64 clientId) {
    Statement st(db, QStringLiteral("Select Name,Mobile,SFCode from TBuy where ID=?"), {clientId});
    if (!st.next())
        return std::nullopt;
    return EvaluatedBorrower{st.text(0), st.text(1), st.text(2)};
}

bool readItemScores(Database& db, qint64 clientId, QList<ItemScore>& scores) {
    Statement st(db,
                 QStringLiteral("Select TypeCode,StyleName,Score from TXYClassPJ where ClientID=? "
                                "order by ID"),
                 {clientId});
    // Cleared first so a caller's list never mixes old and new rows.
    scores.clear();
    while (st.next())
        scores.append({st.text(0), st.text(1), st.text(2)});
    return st.ok();
}

qint64 totalScore(const QList<ItemScore>& scores) {
    qint64 total = 0;
    for (const ItemScore& s : scores) {
        bool ok = false;
        // Only trimmed whole numbers count; scores "5", " 3 ", "" and "x" total 8.
        const qint64 score = s.score.trimmed().toLongLong(&ok);
        if (ok)
            total += score;
    }
    return total;
}

qint64 gradeForTotal(Database& db, qint64 total) {
    Statement st(db,
                 QStringLiteral("Select ID from TXYStandard where ScoreMin<? and ScoreMax>=? "
                                "order by ID"),
                 {total, total});
    return st.next() ? st.integer(0) : 0;
}

bool saveEvaluation(Database& db, qint64 clientId, const QList<ItemScore>& scores, qint64* grade) {
    // Worked out before the transaction from all given scores; blank ones add nothing.
    const qint64 found = gradeForTotal(db, totalScore(scores));
    const bool saved = atomically(db, [&] {
        if (!db.exec(QStringLiteral("Delete from TXYClassPJ where ClientID=?"), {clientId}))
            return false;
        Statement insert(db, QStringLiteral("Insert into TXYClassPJ (ClientID,TypeCode,StyleName,"
                                            "Score) values (?,?,?,?)"));
        for (const ItemScore& s : scores) {
            if (s.score.isEmpty())
                continue;
            if (!insert.reset({clientId, s.typeCode, s.styleName, s.score}) || !insert.exec())
                return false;
        }
        return db.exec(QStringLiteral("Update TBuy Set XYPJID=? where ID=?"), {found, clientId});
    });
    if (saved && grade)
        *grade = found;
    return saved;
}

}  // namespace kelvane
