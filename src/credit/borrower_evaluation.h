#pragma once

#include <QList>
#include <QString>

#include <optional>

#include "credit/scoring_model.h"

namespace kelvane {

class Database;

// A score range as an option cell shows it: "<lowest-highest>", either of them
// possibly negative ("<-5--1>").
struct ScoreRange {
    int low = 0;
    int high = 0;
};
std::optional<ScoreRange> parseScoreRange(const QString& text);
// The cell of an option in the evaluation grid: its name, a line break, its range.
QString optionCellText(const ScoreOption& option);
// The option name of such a cell: the text before its line break.
QString optionNameOfCell(const QString& cell);

// One scored item of a borrower (TXYClassPJ).
struct ItemScore {
    QString typeCode;
    QString styleName;
    QString score;  // a whole number as text
};

// The borrower's particulars the evaluation window shows.
struct EvaluatedBorrower {
    QString name;
    QString mobile;
    QString sfCode;
};
std::optional<EvaluatedBorrower> readEvaluatedBorrower(Database& db, qint64 clientId);

// The scores of the borrower's last evaluation; false on a database error.
bool readItemScores(Database& db, qint64 clientId, QList<ItemScore>& scores);

// The sum of the scores that are whole numbers.
qint64 totalScore(const QList<ItemScore>& scores);

// The grade whose range holds the total (above ScoreMin, up to ScoreMax): the
// first by ID where ranges overlap; 0 when none does or on a database error.
qint64 gradeForTotal(Database& db, qint64 total);

// Replaces the borrower's scores by the given ones (those with a score) and
// sets its grade from their total, in one transaction. The grade set (0 for
// none) in *grade.
bool saveEvaluation(Database& db, qint64 clientId, const QList<ItemScore>& scores,
                    qint64* grade = nullptr);

}  // namespace kelvane
