/*
 * Turns sheet rows into borrower or lender records and stores them. Each kind has a fixed list of
 * FieldTarget entries, and each entry pairs an ImportField with the record member it fills. The
 * position in that list is also the index into a ColumnMapping, and position 0 is always the name.
 * planImport checks every data row against the stored names and the earlier rows and gathers
 * records, source row numbers and rejections into an ImportPlan without writing anything.
 * storeImport then writes the plan's records in one transaction, and both functions accept a
 * progress callback that may cancel.
 */
#include "exchange/spreadsheet_import.h"

#include <QHash>

#include "financing/financing_store.h"
#include "frame/database.h"
#include "parties/pinyin_code.h"

namespace kelvane {

namespace {

// Where a field's text goes in the record; the sex column has no text member.
template <typename Record>
struct FieldTarget {
    ImportField field;
    // Null only for the sex entry; fillRecord recognises the entry by this and sends its text to
    // sexCode.
    QString Record::*member = nullptr;
};

const QString kSexColumn = QStringLiteral("Sex");

// The lengths are those of the borrower editor's inputs.
const QList<FieldTarget<Borrower>>& borrowerTargets() {
    using B = Borrower;
    // Built once, on the first call. The order here is the order of importFields and of every
    // borrower ColumnMapping, so moving or inserting an entry changes what each mapping index
    // means. The name must stay first.
    static const QList<FieldTarget<B>> targets{
        {{QStringLiteral("借款人名称"), QStringLiteral("Name"), 150}, &B::Name},
        {{QStringLiteral("联系人"), QStringLiteral("LinkName"), 150}, &B::LinkName},
        {{QStringLiteral("性别"), kSexColumn, 0}, nullptr},
        {{QStringLiteral("联系电话"), QStringLiteral("Tel"), 150}, &B::Tel},
        {{QStringLiteral("联系手机"), QStringLiteral("Mobile"), 150}, &B::Mobile},
        {{QStringLiteral("联系地址"), QStringLiteral("Address"), 100}, &B::Address},
        {{QStringLiteral("所在地"), QStringLiteral("City"), 0}, &B::City},
        {{QStringLiteral("邮政编码"), QStringLiteral("PostCode"), 0}, &B::PostCode},
        {{QStringLiteral("工作单位"), QStringLiteral("Company"), 0}, &B::Company},
        {{QStringLiteral("电子邮件"), QStringLiteral("Email"), 150}, &B::EMail},
        {{QStringLiteral("网址"), QStringLiteral("HomePage"), 0}, &B::HomePage},
        {{QStringLiteral("开户银行"), QStringLiteral("Bank"), 20}, &B::Bank},
        {{QStringLiteral("银行帐号"), QStringLiteral("BankNo"), 20}, &B::BankNo},
        {{QStringLiteral("证件号码"), QStringLiteral("SFCode"), 150}, &B::SFCode},
        {{QStringLiteral("备注"), QStringLiteral("Desp"), 5000}, &B::Desp},
    };
    return targets;
}

// The lengths are those of the lender editor's inputs.
const QList<FieldTarget<Lender>>& lenderTargets() {
    using L = Lender;
    // Same rules as the borrower list: built once, its order defines the mapping indexes, and the
    // name comes first.
    static const QList<FieldTarget<L>> targets{
        {{QStringLiteral("出借人名称"), QStringLiteral("ClientName"), 50}, &L::ClientName},
        {{QStringLiteral("联系人"), QStringLiteral("LinkName"), 10}, &L::LinkName},
        {{QStringLiteral("性别"), kSexColumn, 0}, nullptr},
        {{QStringLiteral("联系电话"), QStringLiteral("Tele"), 30}, &L::Tele},
        {{QStringLiteral("联系手机"), QStringLiteral("MobileCode"), 30}, &L::MobileCode},
        {{QStringLiteral("联系地址"), QStringLiteral("Address"), 50}, &L::Address},
        {{QStringLiteral("电子邮件"), QStringLiteral("Email"), 20}, &L::EMail},
        {{QStringLiteral("开户银行"), QStringLiteral("Bank"), 40}, &L::Bank},
        {{QStringLiteral("银行帐号"), QStringLiteral("BankNo"), 40}, &L::BankNo},
        {{QStringLiteral("开户人"), QStringLiteral("KHR"), 30}, &L::KHR},
        {{QStringLiteral("证件号码"), QStringLiteral("ZJCode"), 30}, &L::ZJCode},
        {{QStringLiteral("备注"), QStringLiteral("Desp"), 100}, &L::Desp},
    };
    return targets;
}

template <typename Record>
QList<ImportField> fieldsOf(const QList<FieldTarget<Record>>& targets) {
    QList<ImportField> fields;
    for (const FieldTarget<Record>& t : targets)
        fields.append(t.field);
    return fields;
}

// Trims first, so " 女 " gives 1 and "男" gives 0. Anything else, an empty cell included, gives 2.
int sexCode(const QString& text) {
    const QString sex = text.trimmed();
    if (sex == QStringLiteral("男"))
        return 0;
    return sex == QStringLiteral("女") ? 1 : 2;
}

// Adds the first result column of every row to values, which is not cleared first. error is
// written only when the statement fails.
bool readColumn(Database& db, const QString& sql, const SqlParams& params, QSet<QString>& values,
                QString* error) {
    Statement st(db, sql, params);
    while (st.next())
        values.insert(st.text(0));
    if (!st.ok())
        *error = st.error();
    return st.ok();
}

// Fills a record from one sheet row; the reasons it cannot be imported, if any.
template <typename Record>
QStringList fillRecord(const QList<FieldTarget<Record>>& targets, const ColumnMapping& mapping,
                       const QStringList& cells, Record& record, int& sex) {
    QStringList reasons;
    for (int f = 0; f < targets.size(); ++f) {
        // A field that has no column, or lies beyond the mapping's size, is skipped and keeps the
        // record's default.
        const int column = mapping.value(f, -1);
        if (column < 0)
            continue;
        const FieldTarget<Record>& target = targets.at(f);
        // A mapped column past the row's last cell reads as empty text.
        const QString text = cells.value(column);
        if (!target.member) {
            sex = sexCode(text);
            continue;
        }
        // Length is counted on the untrimmed text. A 25-character Bank cell against its limit of
        // 20 adds a reason naming the label, 20 and 25. The text is still assigned, but planRows
        // drops any row that has a reason.
        if (target.field.maxLength > 0 && text.size() > target.field.maxLength)
            reasons << QStringLiteral("%1超过%2个字符（有%3个）")
                           .arg(target.field.label)
                           .arg(target.field.maxLength)
                           .arg(text.size());
        // Mapped empty cells are stored as one space, as the editors do.
        record.*(target.member) = text.isEmpty() ? QStringLiteral(" ") : text;
    }
    return reasons;
}

// Only mapped columns count, and cells holding only whitespace count as empty. So a row with text
// only in unmapped columns is passed over, not rejected.
bool rowIsEmpty(const ColumnMapping& mapping, const QStringList& cells) {
    for (const int column : mapping) {
        if (column >= 0 && !cells.value(column).trimmed().isEmpty())
            return false;
    }
    return true;
}

// Sheet row 0 is the title row, so data start at index 1 and are reported as sheet row i + 1;
// rows.at(1) is row 2. Each accepted row appends to records and to plan.sourceRows at the same
// index, and storeImport relies on this to name a failing row.
template <typename Record>
void planRows(Database& db, const QList<FieldTarget<Record>>& targets, const SheetTable& sheet,
              const ColumnMapping& mapping, const QString& existingNamesSql,
              const ImportProgress& progress, ImportPlan& plan, QList<Record>& records,
              const std::function<void(Record&, int sex)>& complete) {
    const ImportField& nameField = targets.first().field;
    // Without a name column no row can be checked for uniqueness, so the whole import is refused.
    if (mapping.value(0, -1) < 0) {
        plan.refusal = QStringLiteral("请为“%1”指定对应的Excel列！").arg(nameField.label);
        return;
    }
    QSet<QString> stored;
    QString error;
    // The stored names are read once up front, and the checks below compare them exactly, without
    // trimming.
    if (!readColumn(db, existingNamesSql, {}, stored, &error)) {
        plan.refusal = QStringLiteral("读取数据发生错误！") + u' ' + error;
        return;
    }
    QHash<QString, int> firstRowOfName;
    const int total = int(sheet.rows.size()) - 1;
    for (int i = 1; i < sheet.rows.size(); ++i) {
        // Reports on every 500th row and on the last one. With 1201 sheet rows, total is 1200 and
        // the callback sees 500, 1000 and 1200. A cancel leaves the plan only partly filled.
        if (progress && (i % 500 == 0 || i == total) && !progress(i, total)) {
            plan.cancelled = true;
            return;
        }
        const QStringList& cells = sheet.rows.at(i);
        const int rowNumber = i + 1;
        if (rowIsEmpty(mapping, cells)) {
            ++plan.emptyRows;
            continue;
        }
        Record record;
        int sex = 0;
        QStringList reasons = fillRecord(targets, mapping, cells, record, sex);
        // Takes the raw cell, not the record's member, which holds a single space for an empty
        // cell.
        const QString name = cells.value(mapping.at(0));
        // At most one name reason is given, checked in this order: blank, already stored, repeated
        // in the sheet. It is prepended so that it leads the joined text.
        if (name.trimmed().isEmpty()) {
            reasons.prepend(QStringLiteral("%1为空").arg(nameField.label));
        } else if (stored.contains(name)) {
            reasons.prepend(QStringLiteral("%1“%2”已经存在").arg(nameField.label, name));
        } else if (firstRowOfName.contains(name)) {
            reasons.prepend(QStringLiteral("%1“%2”与第%3行重复")
                                .arg(nameField.label, name)
                                .arg(firstRowOfName.value(name)));
        }
        // A name is remembered even when its row is rejected for another reason. For example, if
        // rows 3 and 7 both carry name A and row 3 has an over-long phone, row 3 is rejected for
        // length and row 7 as a repeat of row 3.
        if (!name.trimmed().isEmpty() && !firstRowOfName.contains(name))
            firstRowOfName.insert(name, rowNumber);
        if (!reasons.isEmpty()) {
            plan.rejected.append({rowNumber, reasons.join(QStringLiteral("；"))});
            continue;
        }
        // The kind's fixed values are set only on accepted rows.
        complete(record, sex);
        records.append(std::move(record));
        plan.sourceRows.append(rowNumber);
    }
}

// Whether the mapping reads the sex column at all: when it does not, the table
// keeps what a new row starts with.
template <typename Record>
bool mapsSex(const QList<FieldTarget<Record>>& targets, const ColumnMapping& mapping) {
    // The sex entry is the only one with a null member, so this is true exactly when that field's
    // index has a column.
    for (int f = 0; f < targets.size(); ++f) {
        if (!targets.at(f).member && mapping.value(f, -1) >= 0)
            return true;
    }
    return false;
}

}  // namespace

// Both lists are built once from the same target tables that planning uses, so their indexes agree
// with every ColumnMapping.
const QList<ImportField>& importFields(ImportKind kind) {
    static const QList<ImportField> borrowers = fieldsOf(borrowerTargets());
    static const QList<ImportField> lenders = fieldsOf(lenderTargets());
    return kind == ImportKind::Borrowers ? borrowers : lenders;
}

// Every column up to columnCount gets a title, even past the end of the first row. Titles are
// trimmed, so a padded title still matches a label.
QStringList sheetTitles(const SheetTable& sheet) {
    QStringList titles;
    const QStringList first = sheet.rows.value(0);
    for (int c = 0; c < sheet.columnCount; ++c) {
        const QString title = first.value(c).trimmed();
        titles << (title.isEmpty() ? columnLetters(c) : title);
    }
    return titles;
}

// Padding with -1 and then resizing leaves the mapping exactly as long as the fields, whether it
// was shorter or longer before. For borrowers, the titles "联系人" then "借款人名称" set field 0 to column
// 1 and field 1 to column 0.
void mapByTitles(ImportKind kind, const QStringList& titles, ColumnMapping& mapping) {
    const QList<ImportField>& fields = importFields(kind);
    while (mapping.size() < fields.size())
        mapping.append(-1);
    mapping.resize(fields.size());
    for (int f = 0; f < fields.size(); ++f) {
        for (int c = 0; c < titles.size(); ++c) {
            if (titles.at(c).compare(fields.at(f).label, Qt::CaseInsensitive) == 0) {
                mapping[f] = c;
                break;
            }
        }
    }
}

// The name is trimmed before both lookups. A title match wins over letters, and a letter result
// past the last title becomes -1.
int columnNamed(const QStringList& titles, const QString& name) {
    const int byTitle = int(titles.indexOf(name.trimmed()));
    if (byTitle >= 0)
        return byTitle;
    const int byLetters = columnOfLetters(name.trimmed());
    return byLetters < titles.size() ? byLetters : -1;
}

ImportPlan planImport(Database& db, ImportKind kind, const SheetTable& sheet,
                      const ColumnMapping& mapping, const QString& lenderClass,
                      const ImportProgress& progress) {
    ImportPlan plan;
    plan.kind = kind;
    // A sheet holding only its title row, or nothing at all, has no data rows.
    if (sheet.rows.size() < 2) {
        plan.refusal = QStringLiteral("工作表中没有可以导入的数据行！");
        return plan;
    }
    if (kind == ImportKind::Borrowers) {
        // Whether sex is mapped is decided once for the whole sheet and captured by the
        // completion. When it is not mapped, each record's Sex stays as a new record starts.
        const bool withSex = mapsSex(borrowerTargets(), mapping);
        planRows<Borrower>(db, borrowerTargets(), sheet, mapping,
                           QStringLiteral("Select Name from TBuy"), progress, plan, plan.borrowers,
                           [withSex](Borrower& b, int sex) {
                               // The short code is derived from the name as filled. ClientType,
                               // TrackStu and UserType get the same fixed values for every
                               // imported borrower.
                               b.Code = GetPYCode(b.Name);
                               b.ClientType = 1;
                               b.TrackStu = 1;
                               b.UserType = 0;
                               if (withSex)
                                   b.Sex = sex;
                           });
        return plan;
    }
    QSet<QString> classes;
    QString error;
    // The class must match a stored TypeCode exactly. An empty result with no error means no such
    // class and is refused as no class chosen; a read error is reported with its text.
    if (!readColumn(db, QStringLiteral("Select TypeCode from TProviderClass where TypeCode=?"),
                    {lenderClass}, classes, &error) ||
        classes.isEmpty()) {
        plan.refusal = error.isEmpty() ? QStringLiteral("请选择一个出借人分类！")
                                       : QStringLiteral("读取数据发生错误！") + u' ' + error;
        return plan;
    }
    const bool withSex = mapsSex(lenderTargets(), mapping);
    planRows<Lender>(db, lenderTargets(), sheet, mapping,
                     QStringLiteral("Select ClientName from TProvider"), progress, plan,
                     plan.lenders, [withSex, lenderClass](Lender& l, int sex) {
                         // Every lender gets its short code from its name and is filed under the
                         // class just checked.
                         l.ClientCode = GetPYCode(l.ClientName);
                         l.TypeCode = lenderClass;
                         if (withSex)
                             l.Sex = sex;
                     });
    return plan;
}

// plan is taken by reference because lender IDs are reset in it. A refused or empty plan stores
// nothing and returns the reason.
ImportOutcome storeImport(Database& db, ImportPlan& plan, const ImportProgress& progress) {
    ImportOutcome outcome;
    const int total = plan.recordCount();
    if (!plan.refusal.isEmpty() || total == 0) {
        outcome.error =
            plan.refusal.isEmpty() ? QStringLiteral("没有可以导入的数据行！") : plan.refusal;
        return outcome;
    }
    // Every early return below leaves before tx.commit(), so a cancel or a failing row commits no
    // row.
    Transaction tx(db);
    if (!tx.active()) {
        outcome.error = db.lastErrorMessage();
        return outcome;
    }
    BorrowerRowStore borrowers(db);
    FinancingStore lenders(db);
    for (int i = 0; i < total; ++i) {
        // Reports i + 1 before row i is stored, so for 1000 records the callback sees 1, 501 and
        // 1000.
        if (progress && (i % 500 == 0 || i + 1 == total) && !progress(i + 1, total)) {
            outcome.cancelled = true;
            return outcome;
        }
        QString error;
        bool ok = false;
        if (plan.kind == ImportKind::Borrowers) {
            // The borrower store gives no error text, so its failures fall back to the database's
            // last message.
            ok = borrowers.append(plan.borrowers[i]);
        } else {
            // A key left from a cancelled or failed attempt would update a row.
            plan.lenders[i].ID = -1;
            ok = lenders.saveLender(plan.lenders[i], &error);
        }
        if (!ok) {
            // Names the failing record by its sheet row, taken from sourceRows, which lines up
            // index by index with the records.
            outcome.error = QStringLiteral("第%1行：%2")
                                .arg(plan.sourceRows.at(i))
                                .arg(error.isEmpty() ? db.lastErrorMessage() : error);
            return outcome;
        }
    }
    if (!tx.commit()) {
        outcome.error = db.lastErrorMessage();
        return outcome;
    }
    // imported is the plan's whole record count, since every record was stored.
    outcome.stored = true;
    outcome.imported = total;
    return outcome;
}

}  // namespace kelvane
