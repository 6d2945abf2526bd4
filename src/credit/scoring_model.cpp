/*
 * Stores the credit scoring model and moves it to and from files: scoring items live in
 * TXYClassBase, each holding its options as one Detail text, and credit grades live in
 * TXYStandard. parseScoreOptions, scoreOptionsDetail and storableOptionName convert between Detail
 * text and option rows. The item functions read, load and update rows. The model-file functions
 * write all items as JSON and read them back, checking each item's code, parent and depth before
 * replaceScoringModel swaps the whole table. The grade functions all go through one static
 * RowMapper.
 */
#include "credit/scoring_model.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include "frame/class_code.h"
#include "frame/database.h"
#include "frame/row_mapper.h"
#include "frame/statement_cache.h"

namespace kelvane {

namespace {

const QString kModelFormat = QStringLiteral("kelvane-scoring-model");

const RowMapper<CreditGrade>& gradeTable() {
    using G = CreditGrade;
    // Built once, on first use. It maps CreditGrade fields to TXYStandard columns, with ID as the
    // key.
    static const RowMapper<G> t{
        QStringLiteral("TXYStandard"),
        &G::ID,
        {column("StandardName", &G::StandardName), column("ScoreMin", &G::ScoreMin),
         column("ScoreMax", &G::ScoreMax), column("DKLimit", &G::DKLimit)}};
    return t;
}

// readItems reads by column position and the insert binds six values, so both depend on this
// column order.
const QString kItemColumns = QStringLiteral("TypeCode,ParTypeCode,nLeveal,TypeName,Desp,Detail");

QList<ScoringItem> readItems(Statement& st) {
    QList<ScoringItem> items;
    while (st.next())
        items.append(
            {st.text(0), st.text(1), int(st.integer(2)), st.text(3), st.text(4), st.text(5)});
    return items;
}

// Whether an item's code, parent and depth tell the same place in the tree.
bool consistent(const ScoringItem& item) {
    // Four to twenty digits in whole groups of four, so a code has one to five levels.
    static const QRegularExpression digits(QStringLiteral("^(\\d{4}){1,5}$"));
    if (!digits.match(item.TypeCode).hasMatch())
        return false;
    // Suppose kClassCodeDigits equals the four-digit group size. Then code 00010002 has depth
    // 8/4-1 = 1, and its parent must be 0001. A root code such as 0003 has depth 0 and needs an
    // empty parent.
    const int depth = int(item.TypeCode.size()) / kClassCodeDigits - 1;
    return item.nLeveal == depth &&
           item.ParTypeCode == item.TypeCode.left(depth * kClassCodeDigits);
}

}  // namespace

QList<ScoreOption> parseScoreOptions(const QString& detail) {
    QList<ScoreOption> options;
    // Options are separated by CR alone; any LF left at the start of a piece is dropped below.
    for (const QString& line : detail.split(QLatin1Char('\r'))) {
        // Files written elsewhere may end lines with CR LF.
        const QString text = line.startsWith(QLatin1Char('\n')) ? line.mid(1) : line;
        // Empty pieces, such as the one after the trailing CR that scoreOptionsDetail writes, add
        // no option.
        if (text.isEmpty())
            continue;
        const QStringList fields = text.split(QLatin1Char(','));
        // Missing fields read as empty and fields past the third are ignored, so "A,1,5," gives
        // name A, low 1 and high 5.
        options.append({fields.value(0), fields.value(1), fields.value(2)});
    }
    return options;
}

QString scoreOptionsDetail(const QList<ScoreOption>& options) {
    QString detail;
    for (const ScoreOption& o : options)
        detail += o.name + u',' + o.low + u',' + o.high + u',' + u'\r';
    return detail;
}

QString storableOptionName(const QString& name) {
    QString stored = name;
    // An ASCII comma becomes a full-width comma, and CR and LF become spaces, so a name cannot
    // split a field or an option in Detail.
    stored.replace(QLatin1Char(','), QStringLiteral("，"));
    stored.replace(QLatin1Char('\r'), QLatin1Char(' '));
    stored.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return stored;
}

bool readScoringItems(Database& db, QList<ScoringItem>& items) {
    Statement st(db,
                 QStringLiteral("Select %1 from TXYClassBase order by TypeCode").arg(kItemColumns));
    items = readItems(st);
    return st.ok();
}

std::optional<ScoringItem> loadScoringItem(Database& db, const QString& code, QString* error) {
    Statement st(db,
                 QStringLiteral("Select %1 from TXYClassBase Where TypeCode=?").arg(kItemColumns),
                 {code});
    const QList<ScoringItem> items = readItems(st);
    // error is filled only when the query fails; an unknown code also returns nullopt but leaves
    // error untouched.
    if (!st.ok() && error)
        *error = st.error();
    if (!st.ok() || items.isEmpty())
        return std::nullopt;
    return items.first();
}

bool saveScoringItem(Database& db, const ScoringItem& item) {
    // Exactly one changed row is required, so an unknown TypeCode reports failure even though the
    // statement ran.
    return db.exec(QStringLiteral(
                       "Update TXYClassBase Set TypeName=?,Desp=?,Detail=? Where TypeCode=?"),
                   {item.TypeName, item.Desp, item.Detail, item.TypeCode}) &&
           db.changes() == 1;
}

bool writeModelFile(const QString& path, const QList<ScoringItem>& items, QString* error) {
    QJsonArray rows;
    for (const ScoringItem& i : items)
        rows.append(QJsonObject{{QStringLiteral("TypeCode"), i.TypeCode},
                                {QStringLiteral("ParTypeCode"), i.ParTypeCode},
                                {QStringLiteral("nLeveal"), i.nLeveal},
                                {QStringLiteral("TypeName"), i.TypeName},
                                {QStringLiteral("Desp"), i.Desp},
                                {QStringLiteral("Detail"), i.Detail}});
    const QJsonObject model{{QStringLiteral("format"), kModelFormat},
                            {QStringLiteral("version"), 1},
                            {QStringLiteral("TXYClassBase"), rows}};
    // QSaveFile writes to a temporary file and replaces the path only on commit, so a failed
    // export leaves any existing file intact.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(QJsonDocument(model).toJson(QJsonDocument::Indented)) < 0 || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

std::optional<QList<ScoringItem>> readModelFile(const QString& path, QString* error) {
    const auto fail = [error](const QString& why) -> std::optional<QList<ScoringItem>> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QFile file(path);
    // A model of this size would be thousands of items per level; a larger
    // file is not one.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 64 * 1024 * 1024)
        return fail(file.errorString());
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    const QJsonObject model = doc.object();
    // A JSON parse error, a different format tag or a missing item array rejects the file.
    if (parse.error != QJsonParseError::NoError ||
        model.value(QStringLiteral("format")) != kModelFormat ||
        !model.value(QStringLiteral("TXYClassBase")).isArray())
        return fail(QStringLiteral("not a scoring model"));
    QList<ScoringItem> items;
    QSet<QString> codes;
    for (const QJsonValue& v : model.value(QStringLiteral("TXYClassBase")).toArray()) {
        const QJsonObject o = v.toObject();
        // A missing or non-numeric level reads as -1, which consistent() rejects.
        ScoringItem item{o.value(QStringLiteral("TypeCode")).toString(),
                         o.value(QStringLiteral("ParTypeCode")).toString(),
                         o.value(QStringLiteral("nLeveal")).toInt(-1),
                         o.value(QStringLiteral("TypeName")).toString(),
                         o.value(QStringLiteral("Desp")).toString(),
                         o.value(QStringLiteral("Detail")).toString()};
        // The first misplaced or repeated code rejects the whole file, so no partial model is ever
        // returned.
        if (!consistent(item) || codes.contains(item.TypeCode))
            return fail(QStringLiteral("item %1 is not in its place").arg(item.TypeCode));
        codes.insert(item.TypeCode);
        items.append(item);
    }
    return items;
}

bool replaceScoringModel(Database& db, const QList<ScoringItem>& items) {
    // The lambda returns false at the first failed delete or insert, and that result becomes the
    // function's result.
    return atomically(db, [&] {
        if (!db.exec(QStringLiteral("Delete from TXYClassBase")))
            return false;
        Statement insert(
            db,
            QStringLiteral("Insert into TXYClassBase (%1) values (?,?,?,?,?,?)").arg(kItemColumns));
        for (const ScoringItem& i : items) {
            // A single prepared insert is rebound for each item.
            if (!insert.reset(
                    {i.TypeCode, i.ParTypeCode, i.nLeveal, i.TypeName, i.Desp, i.Detail}) ||
                !insert.exec())
                return false;
        }
        return true;
    });
}

bool readCreditGrades(Database& db, QList<CreditGrade>& grades) {
    // Grades come back with the highest ScoreMax first.
    return gradeTable().select(
        db, gradeTable().selectSql() + QStringLiteral(" Order by ScoreMax Desc"), {}, grades);
}

std::optional<CreditGrade> loadCreditGrade(Database& db, qint64 id, QString* error) {
    QList<CreditGrade> grades;
    // A query failure and an unknown ID both give nullopt.
    if (!gradeTable().select(db, gradeTable().selectSql() + QStringLiteral(" Where ID=?"), {id},
                             grades, error) ||
        grades.isEmpty())
        return std::nullopt;
    return grades.first();
}

bool saveCreditGrade(Database& db, CreditGrade& grade) {
    StatementCache statements(db);
    return gradeTable().save(statements, grade);
}

QString creditGradeDeleteRefusal(Database& db, qint64 id) {
    Statement st(db, QStringLiteral("Select Count(*) from TBuy where XYPJID=?"), {id});
    // When the count query yields no row, deletion is refused rather than allowed.
    if (!st.next())
        return QStringLiteral("删除信用等级资料发生错误，可能该信用等级资料已经被使用！不能删除");
    // An empty string means no TBuy row references this grade.
    return st.integer(0) > 0
               ? QStringLiteral(
                     "该信用等级已经有业务数据产生，不能直接删除，您只能修改该信用等级的名称")
               : QString();
}

bool deleteCreditGrade(Database& db, qint64 id) {
    // Deletes by ID with no reference check of its own; creditGradeDeleteRefusal holds that check.
    return db.exec(QStringLiteral("Delete from TXYStandard where ID=?"), {id});
}

}  // namespace kelvane
