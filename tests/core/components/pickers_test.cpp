/*
 * Checks the values behind the colour and image pickers: conversion between ARGB and HSV, drag
 * positions turned into colour parts, and images that compare by their bytes. It also covers which
 * dropped paths count as images and when a logo text decodes. The tests share no state and need no
 * window.
 */
#include "core/components/color_picker_model.h"
#include "core/components/platform_image.h"
#include "core/l10n/qstring_printer.h"

#include <QVariant>
#include <gtest/gtest.h>

namespace brixo {
namespace {

TEST(ColorPickerTest, PresetsAndCodes) {
    ASSERT_EQ(presetColors().size(), 8);
    EXPECT_EQ(presetColors().first(), 0xFF1976D2u);
    EXPECT_EQ(colorCode(0xFF1976D2), QStringLiteral("#FF1976D2"));
    // Small values keep their leading zeros, so a code has eight hex digits.
    EXPECT_EQ(colorCode(0x0000000A), QStringLiteral("#0000000A"));
}

TEST(ColorPickerTest, ThePresetsSurviveTheRoundTripThroughHsv) {
    // HSV is held in floating point, so the way back must round to exactly the same ARGB value.
    for (const quint32 color : presetColors())
        EXPECT_EQ(HsvColor::fromArgb(color).toArgb(), color) << colorCode(color).toStdString();
    const auto translucent = HsvColor::fromArgb(0x801976D2);
    EXPECT_EQ(translucent.toArgb() >> 24, 0x80u) << "alpha stays";
}

TEST(ColorPickerTest, DragsHoldToTheirArea) {
    auto color = HsvColor::fromArgb(0xFF388E3C);
    // Position 500 on a track of 300 is held to 300, which is the full 360 degrees.
    color.dragHue(500, 300);
    EXPECT_DOUBLE_EQ(color.hue, 360);
    // The fields are hue, saturation, value and alpha; only the hue differs from the dragged
    // colour.
    const HsvColor red{0, color.saturation, color.value, 1};
    EXPECT_EQ(color.toArgb(), red.toArgb()) << "hue 360 is red again";
    color.dragSaturationValue(-10, -20, 300, 160);
    EXPECT_DOUBLE_EQ(color.saturation, 0);
    EXPECT_DOUBLE_EQ(color.value, 1);
    // 150 of 300 gives saturation 0.5. The vertical axis runs downwards from value 1 to 0, so 400
    // on a height of 160 is held to the bottom, which is black.
    color.dragSaturationValue(150, 400, 300, 160);
    EXPECT_DOUBLE_EQ(color.saturation, 0.5);
    EXPECT_DOUBLE_EQ(color.value, 0);
    EXPECT_EQ(color.toArgb(), 0xFF000000u);
}

TEST(PlatformImageTest, ContentEqualityAndListsInForms) {
    const PlatformImage a{"a.png", 3, QByteArray("abc")};
    EXPECT_EQ(a, (PlatformImage{"a.png", 3, QByteArray("abc")}));
    EXPECT_NE(a, (PlatformImage{"a.png", 3, QByteArray("abd")}));
    EXPECT_EQ(qHash(a), qHash(PlatformImage{"a.png", 3, QByteArray("abc")}));
    // The dirty tracker compares raw values as variants: lists of images compare by content.
    const QVariant one = QVariant::fromValue(QList<PlatformImage>{a});
    const QVariant same =
        QVariant::fromValue(QList<PlatformImage>{PlatformImage{"a.png", 3, QByteArray("abc")}});
    EXPECT_EQ(one, same);
    // The bytes print in hex: "abc" is 61 62 63.
    EXPECT_EQ(a.toString(), QStringLiteral("PlatformImage(name: a.png, size: 3, bytes: 61 62 63)"));
    const auto fromBytes = PlatformImage::fromBytesList({QByteArray("xy"), QByteArray("z")});
    ASSERT_EQ(fromBytes.size(), 2);
    EXPECT_EQ(fromBytes[0].size, 2);
    EXPECT_NE(fromBytes[0].name, fromBytes[1].name);
}

TEST(PlatformImageTest, DroppedFilesAndLogo) {
    // The extension decides, in upper or lower case, and the kept paths stay in their order.
    EXPECT_EQ(droppedImagePaths({"/a/photo.PNG", "/a/b.svg", "/a/c.tiff", "/a/folder", "/a/notes.txt",
                                 "/a/d.jpeg", "/a/e.WebP"}),
              (QStringList{"/a/photo.PNG", "/a/d.jpeg", "/a/e.WebP"}));
    EXPECT_FALSE(decodeBusinessLogo(std::nullopt));
    EXPECT_FALSE(decodeBusinessLogo(QString()));
    // Neither "$" nor "ñ" belongs to the Base64 alphabet; such a text gives no logo rather than a
    // partly decoded one.
    EXPECT_FALSE(decodeBusinessLogo(QStringLiteral("ab$c")));
    EXPECT_FALSE(decodeBusinessLogo(QStringLiteral("añbc")));
    EXPECT_EQ(decodeBusinessLogo(QStringLiteral("aGVsbG8=")), QByteArray("hello"));
}

} // namespace
} // namespace brixo
