#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

namespace kelvane {

class Database;
class DemoRandom;

struct FinancingDemoSummary {
    int lenders = 0;
    int contracts = 0;
    int lines = 0;
};

// The financing side of the demo business, inside the caller's transaction:
// lenders in a small class tree, and contracts of every schedule method and rate
// unit, their payments made up to `today` except where a contract stopped being
// paid, a few pre-registered or withdrawn. Handlers are picked from `handlers`.
bool addDemoFinancing(Database& db, DemoRandom& rng, const QDate& today, int contracts,
                      const QStringList& handlers, FinancingDemoSummary& summary, QString* error);

}  // namespace kelvane
