#pragma once

#include <QString>

#include <optional>

#include "financing/financing_records.h"
#include "frame/statement_cache.h"

namespace kelvane {

class Database;

// Reads and writes financing contracts (TRZMain with its TRZDetail lines) and
// lenders (TProvider). Statements are prepared once per store.
class FinancingStore {
  public:
    explicit FinancingStore(Database& db);
    ~FinancingStore();
    FinancingStore(const FinancingStore&) = delete;
    FinancingStore& operator=(const FinancingStore&) = delete;

    // The contract with its lines in ID order; nullopt when there is none (error
    // empty) or on a database error (error set).
    std::optional<FinancingContract> load(qint64 contractId, QString* error = nullptr);
    // The contract row alone, the same way.
    std::optional<FinancingMain> loadMain(qint64 contractId, QString* error = nullptr);

    // Stores the contract and its lines in one transaction: all of it lands or
    // none. Lines take the contract's ID and number; lines dropped since the
    // contract was loaded are deleted. Empty remarks and projects are stored as
    // one space, as the screens always wrote them. Another contract holding the
    // number is refused (error set) with nothing written.
    bool save(FinancingContract& contract, QString* error = nullptr);
    // Adds a new contract inside a transaction the caller holds (batch work).
    bool append(FinancingContract& contract, QString* error = nullptr);

    std::optional<Lender> loadLender(qint64 lenderId, QString* error = nullptr);
    // Stores a lender; a name another lender has is refused (error set).
    bool saveLender(Lender& lender, QString* error = nullptr);
    bool saveLenderClass(LenderClass& lenderClass, QString* error = nullptr);

  private:
    bool write(FinancingContract& contract, QString* error);

    Database& db_;
    StatementCache statements_;
};

// The refusal of a financing number another contract uses.
inline const QString kFinancingNumberTaken =
    QStringLiteral("您输入的单号已经被使用，请使用其他单号！");
// The refusal of a lender name another lender has.
inline const QString kLenderNameTaken = QStringLiteral("同名的拆借人已经存在，请做一定的区分！");

}  // namespace kelvane
