/*
 * Runs a table of captured exceptions through DatabaseOpenError::fromFailure and checks the cause
 * and the whole message of each result. Every row of failureCases becomes one run of the single
 * parameterized test, with its name as the suffix of the test's name. A row's message is the part
 * after the path, which the test joins to the expected file before it compares.
 */
#include "data/database/database_open_error.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>
#include <sqlite3.h>
#include <stdexcept>

namespace brixo {
namespace {

using Cause = DatabaseOpenError::Cause;

struct FailureCase {
    const char* name;
    std::exception_ptr failure;
    Cause cause;
    const char* message; // after "Cannot open the database <path>: "
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the struct's namespace;
// without it a failing row is printed as raw bytes.
void PrintTo(const FailureCase& failure, std::ostream* out) {
    *out << failure.name;
}

const FailureCase failureCases[] = {
    {"NotADatabase",
     std::make_exception_ptr(DatabaseError(SQLITE_NOTADB, QStringLiteral("file is not a database"))),
     Cause::NotADatabase, "not a database"},
    {"Damaged", std::make_exception_ptr(DatabaseError(SQLITE_CORRUPT, QStringLiteral("malformed"))),
     Cause::Damaged, "damaged"},
    {"BusyByExtendedCode",
     std::make_exception_ptr(DatabaseError(SQLITE_BUSY_SNAPSHOT, QStringLiteral("locked"))), Cause::Busy,
     "busy"},
    {"CantOpenInAWritableFolder",
     std::make_exception_ptr(DatabaseError(SQLITE_CANTOPEN, QStringLiteral("no luck"))), Cause::Other,
     "no luck"},
    {"OtherFailure", std::make_exception_ptr(std::runtime_error("upgrade failed")), Cause::Other,
     "upgrade failed"},
    {"AlreadyClassified",
     std::make_exception_ptr(DatabaseOpenError(Cause::NewerVersion, QStringLiteral("/elsewhere"), {}, 0, 51)),
     Cause::NewerVersion, "newer version 51"},
};

class DatabaseOpenErrorTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DatabaseOpenErrorTest, NamesTheFileAndTheCause) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("shop.sqlite"));
    const DatabaseOpenError error = DatabaseOpenError::fromFailure(GetParam().failure, path);
    EXPECT_EQ(error.cause(), GetParam().cause);
    // An error that is already a DatabaseOpenError keeps its own path, so the NewerVersion row
    // expects "/elsewhere" rather than the path passed in. A new row with that cause must use the
    // same path.
    const QString file = GetParam().cause == Cause::NewerVersion ? QStringLiteral("/elsewhere") : path;
    EXPECT_EQ(error.message().toStdString(), QStringLiteral("Cannot open the database %1: %2")
                                                 .arg(file, QLatin1String(GetParam().message))
                                                 .toStdString());
}

INSTANTIATE_TEST_SUITE_P(Failures, DatabaseOpenErrorTest, ::testing::ValuesIn(failureCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace brixo
