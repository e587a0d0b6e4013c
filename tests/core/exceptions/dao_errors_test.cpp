/*
 * Checks the texts that three error types give for one message. All are read through the shared
 * TextFormError base: message() stays bare, while toString() and what() put the kind in front,
 * also when the message is not ASCII.
 */
#include "core/exceptions/dao_errors.h"

#include <gtest/gtest.h>

namespace brixo {
namespace {

TEST(DaoErrors, TextFormsNameTheKind) {
    const QString message = QStringLiteral("Turno no encontrado: t-1");
    const PlainError plain(message);
    const StateError state(message);
    const UnsupportedError unsupported(message);
    const TextFormError* errors[] = {&plain, &state, &unsupported};
    const char* prefixes[] = {"Exception: ", "Bad state: ", "Unsupported operation: "};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(errors[i]->message(), message);
        EXPECT_EQ(errors[i]->toString(), QString::fromUtf8(prefixes[i]) + message);
        // what() is compared as UTF-8 bytes, so the expected text is encoded the same way.
        EXPECT_STREQ(errors[i]->what(), (QString::fromUtf8(prefixes[i]) + message).toUtf8().constData());
    }
}

TEST(DaoErrors, KeepsNonAsciiMessages) {
    const PlainError error(QStringLiteral("Transición de estado no válida: pendiente → listo"));
    EXPECT_EQ(error.toString(),
              QStringLiteral("Exception: Transición de estado no válida: pendiente → listo"));
}

} // namespace
} // namespace brixo
