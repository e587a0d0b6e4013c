// The Japanese and Chinese texts of tickets, printing, export and settings, and those of updates, audit log,
// help and administration, use full-width punctuation. The text files themselves are checked, so that
// every literal of a message is covered whatever its arguments.
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>
#include <set>

namespace brixo {
namespace {

const QString l10nDir = qEnvironmentVariable("BRIXO_L10N_SOURCE_DIR");

QByteArray readFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

QJsonObject texts(const char* language) {
    return QJsonDocument::fromJson(readFile(l10nDir + QStringLiteral("/texts/%1.json").arg(language)))
        .object();
}

// One key per line; lines starting with "#" explain the list.
QStringList keyList(const char* fileName) {
    QStringList keys;
    for (const QString& line :
         QString::fromUtf8(readFile(l10nDir + u'/' + QLatin1String(fileName))).split(u'\n')) {
        if (!line.isEmpty() && !line.startsWith(u'#')) {
            keys << line;
        }
    }
    return keys;
}

// ": " inside the text, or a colon that ends it.
qsizetype colons(const QString& spanish) {
    return spanish.count(QStringLiteral(": ")) + (spanish.endsWith(u':') ? 1 : 0);
}

struct Rules {
    const char* keyFile;
    bool brackets; // parentheses become full-width ones
};

void PrintTo(const Rules& rules, std::ostream* os) {
    *os << rules.keyFile;
}

class FullWidthTexts : public testing::TestWithParam<Rules> {};

TEST_P(FullWidthTexts, KeyListNamesSpanishKeysOnce) {
    const QJsonObject spanish = texts("es");
    std::set<QString> seen;
    for (const QString& key : keyList(GetParam().keyFile)) {
        EXPECT_TRUE(spanish.contains(key)) << key.toStdString();
        EXPECT_TRUE(seen.insert(key).second) << key.toStdString();
    }
}

TEST_P(FullWidthTexts, JapaneseAndChineseWriteFullWidthPunctuation) {
    const QJsonObject spanish = texts("es");
    for (const char* language : {"ja", "zh"}) {
        const QJsonObject localized = texts(language);
        for (const QString& key : keyList(GetParam().keyFile)) {
            const QString source = spanish.value(key).toString();
            const QString text = localized.value(key).toString();
            const std::string where =
                std::string(language) + " " + key.toStdString() + ": " + text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral(": "))) << where;
            EXPECT_FALSE(text.contains(u'"')) << where;
            EXPECT_EQ(text.count(u'：'), colons(source)) << where;
            EXPECT_EQ(text.count(u'「'), source.count(u'"') / 2) << where;
            EXPECT_EQ(text.count(u'」'), source.count(u'"') / 2) << where;
            if (GetParam().brackets) {
                EXPECT_FALSE(text.contains(u'(') || text.contains(u')')) << where;
                EXPECT_EQ(text.count(u'（'), source.count(u'(')) << where;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Texts, FullWidthTexts,
                         testing::Values(Rules{"full_width_keys.txt", true},
                                         Rules{"full_width_colon_keys.txt", false}),
                         [](const auto& info) {
                             return info.param.brackets ? "TicketsExportSettings" : "UpdatesAuditHelp";
                         });

} // namespace
} // namespace brixo
