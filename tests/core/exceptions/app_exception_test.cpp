/*
 * Checks the application's exception as a value: each factory fixes a kind, a message for the user
 * and a longer text that what() gives as UTF-8. Two exceptions are equal when kind and carried
 * data are equal, and equal ones must hash alike. The expected texts are Spanish, so a global test
 * environment sets the language before the first test runs.
 */
#include "core/exceptions/app_exception.h"
#include "core/l10n/l10n.h"

#include <QSet>
#include <gtest/gtest.h>
#include <stdexcept>

namespace brixo {
namespace {

using K = AppException::Kind;

// Messages are read from the current texts; the expectations below are the Spanish ones.
class SpanishTexts : public testing::Environment {
public:
    // Runs once, before the first test, so the cases built inside the test bodies already get
    // Spanish texts.
    void SetUp() override { setCurrentLanguage(AppLanguage::es); }
};
// The initialiser does the work: it registers the environment before main runs the tests.
// GoogleTest takes ownership of the object, so nothing here may delete it; the variable is only
// there to hold the result.
[[maybe_unused]] testing::Environment* const spanishTexts =
    testing::AddGlobalTestEnvironment(new SpanishTexts);

TEST(AppException, MessagesAndTextForms) {
    // The message is what the user reads, while the text adds the cause. They differ only for the
    // unknown kind, where a disk error gives "Error desconocido: disk full".
    struct Case {
        AppException exception;
        K kind;
        const char* message;
        const char* text;
    };
    const Case cases[] = {
        {AppException::noStock(), K::NoStock, "No hay productos disponibles", "No hay productos disponibles"},
        {AppException::invalidCredentials(), K::InvalidCredentials, "Credenciales inválidas",
         "Credenciales inválidas"},
        {AppException::unauthorized(), K::Unauthorized, "No autorizado", "No autorizado"},
        {AppException::noOpenWorkingTurn(), K::NoOpenWorkingTurn, "No hay un turno abierto",
         "No hay un turno abierto"},
        {AppException::workingTurnMustBeClosed(), K::WorkingTurnMustBeClosed,
         "Debes cerrar tu turno antes de cerrar sesión", "Debes cerrar tu turno antes de cerrar sesión"},
        {AppException::entityInUse(QStringLiteral("El producto tiene ventas")), K::EntityInUse,
         "El producto tiene ventas", "El producto tiene ventas"},
        {AppException::unknown(std::runtime_error("disk full")), K::Unknown, "Error desconocido",
         "Error desconocido: disk full"},
        {AppException::unknown(), K::Unknown, "Error desconocido", "Error desconocido: null"},
        {AppException::unknown(QVariantList{1, QStringLiteral("a"), QVariant()}), K::Unknown,
         "Error desconocido", "Error desconocido: [1, a, null]"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.exception.kind(), c.kind);
        // The literals hold accented letters as UTF-8, so they are decoded as such before the
        // comparison.
        EXPECT_EQ(c.exception.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(c.exception.toString(), QString::fromUtf8(c.text));
        // Compares the bytes themselves, so what() must return UTF-8 and not the local encoding.
        EXPECT_STREQ(c.exception.what(), c.text);
    }
}

TEST(AppException, ThrownAndCaughtAsStdException) {
    try {
        // Caught through the base class, as general handlers do: the type must derive publicly
        // from std::exception and override what().
        throw AppException::noOpenWorkingTurn();
    } catch (const std::exception& e) {
        EXPECT_STREQ(e.what(), "No hay un turno abierto");
    }
}

TEST(AppException, ValueEqualityAndHash) {
    struct Case {
        AppException a, b;
        bool equal;
    };
    // A list nested in a map makes the comparison and the hash go down through more than one
    // level.
    const QVariantMap map1{{QStringLiteral("x"), 1}, {QStringLiteral("y"), QVariantList{1, 2}}};
    QVariantHash hash1, hash2;
    // The two hashes get the same entries in opposite order. Their iteration order is not defined,
    // so neither equality nor the hash value may depend on it; the sets below ask the same.
    hash1.insert(QStringLiteral("a"), 1);
    hash1.insert(QStringLiteral("b"), 2);
    hash2.insert(QStringLiteral("b"), 2);
    hash2.insert(QStringLiteral("a"), 1);
    const auto set1 = QVariant::fromValue(QSet<QString>{QStringLiteral("p"), QStringLiteral("q")});
    const auto set2 = QVariant::fromValue(QSet<QString>{QStringLiteral("q"), QStringLiteral("p")});
    // Lists keep their order, so 1, 2 differs from 2, 1. The int 1 equals the double 1.0, which
    // means both must also give the same hash.
    const Case cases[] = {
        {AppException::noStock(), AppException::noStock(), true},
        {AppException::noStock(), AppException::unauthorized(), false},
        {AppException::entityInUse(QStringLiteral("a")), AppException::entityInUse(QStringLiteral("a")),
         true},
        {AppException::entityInUse(QStringLiteral("a")), AppException::entityInUse(QStringLiteral("b")),
         false},
        // Same text, other kind.
        {AppException::entityInUse(QStringLiteral("No autorizado")), AppException::unauthorized(), false},
        {AppException::unknown(QVariantList{1, 2}), AppException::unknown(QVariantList{1, 2}), true},
        {AppException::unknown(QVariantList{1, 2}), AppException::unknown(QVariantList{2, 1}), false},
        {AppException::unknown(QVariantList{map1}), AppException::unknown(QVariantList{map1}), true},
        {AppException::unknown(hash1), AppException::unknown(hash2), true},
        {AppException::unknown(set1), AppException::unknown(set2), true},
        {AppException::unknown(1), AppException::unknown(1.0), true},
        {AppException::unknown(), AppException::unknown(), true},
        {AppException::unknown(), AppException::unknown(QStringLiteral("x")), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        EXPECT_EQ(c.a == c.b, c.equal) << "case " << i;
        // Only equal pairs are asked for equal hashes. Different values may collide, so a check
        // that their hashes differ would not be valid.
        if (c.equal) {
            EXPECT_EQ(qHash(c.a), qHash(c.b)) << "case " << i;
        }
    }
}

TEST(AppException, DetailCarriesTheData) {
    // For an entity in use the detail is the given text itself; for an unknown error it is the
    // data written out, here a map as "{k: true}".
    EXPECT_EQ(AppException::entityInUse(QStringLiteral("en uso")).detail(), QStringLiteral("en uso"));
    EXPECT_EQ(AppException::unknown(QVariantMap{{QStringLiteral("k"), true}}).detail(),
              QStringLiteral("{k: true}"));
    // Kinds that carry no data give an empty detail, not the "null" that an unknown error without
    // data shows in its text.
    EXPECT_TRUE(AppException::noStock().detail().isEmpty());
}

} // namespace
} // namespace brixo
