// Labels in every language of the interface draw real glyphs in the theme's font or a fallback the system
// brings, not the missing-glyph box.
#include "core/theme/text_styles.h"

#include <QGuiApplication>
#include <QTextLayout>
#include <gtest/gtest.h>

namespace brixo {
namespace {

// The glyphs a label of this text draws, each with the font it is drawn in.
QList<std::pair<quint32, QRawFont>> drawnGlyphs(const QString& text) {
    QFont font(brixoFontFamily());
    font.setPixelSize(14);
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    QList<std::pair<quint32, QRawFont>> glyphs;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        for (const quint32 index : run.glyphIndexes())
            glyphs.append({index, run.rawFont()});
    }
    return glyphs;
}

TEST(GlyphsTest, JapaneseChineseAndRussianLabelsDrawRealGlyphs) {
    static int argc = 1;
    static char name[] = "theme_glyphs_test";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
    for (const QString text : {"日本語", "牛乳", "中文", "牛奶", "Русский", "Español"}) {
        SCOPED_TRACE(text.toStdString());
        const auto glyphs = drawnGlyphs(text);
        ASSERT_EQ(glyphs.size(), text.size());
        for (qsizetype index = 0; index < text.size(); ++index) {
            EXPECT_NE(glyphs[index].first, 0u) << "missing glyph at " << index;
            EXPECT_TRUE(glyphs[index].second.supportsCharacter(text[index]))
                << glyphs[index].second.familyName().toStdString();
        }
    }
}

} // namespace
} // namespace brixo
