#pragma once

#include <QDate>
#include <QString>

namespace kelvane {

class Database;

// Gives a demo business its account history: every effective loan paid out,
// every repayment received, every effective financing received and every
// payment to a lender, each as a movement at the moment it happened, with the
// running balances the posting routine would have written. The accounts'
// opening adjustments are raised where needed so that no balance ever goes
// below zero. Replaces the movements and balances already there; runs inside
// the caller's transaction.
bool postDemoMovements(Database& db, const QDate& today, QString* error);

}  // namespace kelvane
