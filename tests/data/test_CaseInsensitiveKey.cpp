// Folded sort keys compare with the sign of QString::compare(a, b,
// Qt::CaseInsensitive): every single unit, a table of texts, random texts.

#include "data/CaseInsensitiveKey.h"
#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

int sign(int value)
{
    return (value > 0) - (value < 0);
}

int keySign(const QString &a, const QString &b)
{
    const CaseInsensitiveKey keyA(a, 0), keyB(b, 1);
    return sign(CaseInsensitiveKey::compare(keyA, keyB, [&](const CaseInsensitiveKey &key) -> QStringView {
        return key.tag() == 0 ? a : b;
    }));
}

int qtSign(const QString &a, const QString &b)
{
    return sign(QString::compare(a, b, Qt::CaseInsensitive));
}

QString text(std::initializer_list<char16_t> units)
{
    QString result;
    for (char16_t unit : units)
        result.append(QChar(unit));
    return result;
}

} // namespace

// The keys order every unit that is not a surrogate as QString::compare
// does: in the keys' order, each neighbour pair compares the same way, so
// the two orders are one.
TEST(CaseInsensitiveKey, OrdersEverySingleUnitAsQString)
{
    std::vector<QString> units;
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit)
        if (!QChar::isSurrogate(unit))
            units.push_back(QString(QChar(char16_t(unit))));
    std::vector<CaseInsensitiveKey> keys;
    for (std::size_t i = 0; i < units.size(); ++i)
        keys.emplace_back(units[i], static_cast<quint32>(i));
    const auto textOf = [&units](const CaseInsensitiveKey &key) -> QStringView { return units[key.tag()]; };
    std::vector<CaseInsensitiveKey> sorted = keys;
    CaseInsensitiveKey::sort(sorted, textOf);
    ASSERT_EQ(sorted.size(), keys.size());
    std::vector<std::size_t> order;
    for (const CaseInsensitiveKey &key : sorted)
        order.push_back(key.tag());
    std::vector<std::size_t> each = order;
    std::sort(each.begin(), each.end());
    for (std::size_t i = 0; i < each.size(); ++i)
        ASSERT_EQ(each[i], i) << "a key lost or doubled by the sort";
    int mismatches = 0;
    // A text with a surrogate pair compares with the other text as QString
    // does, whatever the other's first unit: each unit in front of a pair,
    // and of a unit that sorts after the pair's first one.
    const QString pair = text({0xD801, 0xDC00});
    for (const QString &unit : units) {
        for (const QString &simple : {unit, unit + QChar(0xFFFD)}) {
            const QString withPair = unit + pair;
            if (keySign(simple, withPair) != qtSign(simple, withPair)
                || keySign(withPair, simple) != qtSign(withPair, simple)) {
                ++mismatches;
                ADD_FAILURE() << "U+" << QString::number(unit.at(0).unicode(), 16).toStdString()
                              << " before a surrogate pair";
            }
        }
        if (mismatches >= 10)
            break;
    }
    for (std::size_t i = 1; i < order.size() && mismatches < 10; ++i) {
        const QString &a = units[order[i - 1]];
        const QString &b = units[order[i]];
        if (sign(CaseInsensitiveKey::compare(keys[order[i - 1]], keys[order[i]], textOf)) != qtSign(a, b)
            || qtSign(a, b) > 0) {
            ++mismatches;
            ADD_FAILURE() << "U+" << QString::number(a.at(0).unicode(), 16).toStdString() << " and U+"
                          << QString::number(b.at(0).unicode(), 16).toStdString();
        }
    }
}

TEST(CaseInsensitiveKey, ComparesTextsAsQString)
{
    struct Case {
        const char *name;
        QString a;
        QString b;
    } const cases[] = {
        {"equal", QStringLiteral("Wren"), QStringLiteral("Wren")},
        {"case differs only", QStringLiteral("wren"), QStringLiteral("WREN")},
        {"mixed case, order", QStringLiteral("robin"), QStringLiteral("Wren")},
        {"upper before lower in the alphabet", QStringLiteral("Blackbird"), QStringLiteral("auk")},
        {"prefix", QStringLiteral("Tern"), QStringLiteral("tern, Arctic")},
        {"empty and text", QString(), QStringLiteral("a")},
        {"empty and empty", QString(), QLatin1String("")},
        {"digits as text", QStringLiteral("100"), QStringLiteral("9")},
        {"digits, equal head", QStringLiteral("0012345"), QStringLiteral("0012346")},
        {"digits and letters", QStringLiteral("10a"), QStringLiteral("10A")},
        {"punctuation past Z", QStringLiteral("_x"), QStringLiteral("Zebra")},
        {"punctuation between cases", QStringLiteral("["), QStringLiteral("a")},
        {"accent and plain", QStringLiteral("Ibis à face nue"), QStringLiteral("Ibis a face nue")},
        {"accent, case", QStringLiteral("ÉPERVIER"), QStringLiteral("épervier")},
        {"accent past z", QStringLiteral("é"), QStringLiteral("z")},
        {"sharp s", QStringLiteral("Straße"), QStringLiteral("strasse")},
        {"sharp s and z", QStringLiteral("ß"), QStringLiteral("sz")},
        {"capital sharp s", text({0x1E9E}), QStringLiteral("ß")},
        {"Kelvin sign", text({0x212A}), QStringLiteral("k")},
        {"long s", text({0x017F}), QStringLiteral("S")},
        {"dotted capital I", text({0x0130}), QStringLiteral("i")},
        {"dotless i", text({0x0131}), QStringLiteral("I")},
        {"final sigma", text({0x03C2}), text({0x03A3})},
        {"Greek and Latin", QStringLiteral("Ωmega"), QStringLiteral("omega")},
        {"Cyrillic", QStringLiteral("Сова"), QStringLiteral("сова")},
        {"ligature", text({0xFB00}), QStringLiteral("ff")},
        {"unit zero inside", text({u'a', 0, u'b'}), QStringLiteral("a")},
        {"unit zero at the end", text({u'a', u'b', u'c', 0}), QStringLiteral("abc")},
        {"long equal head", QStringLiteral("Lesser crowned Warbler 10"), QStringLiteral("lesser crowned warbler 9")},
        {"surrogate pair, case", text({0xD801, 0xDC00}), text({0xD801, 0xDC28})},
        {"surrogate pair and plain", text({0xD801, 0xDC00}), QStringLiteral("z")},
        {"surrogate pair and high unit", text({0xD83D, 0xDE00}), text({0xFFFD})},
        {"lone high surrogate", text({0xD800}), QStringLiteral("a")},
        {"lone low surrogate", text({0xDC00, u'a'}), text({0xDC00, u'B'})},
        {"surrogates late", QStringLiteral("Owl ") + text({0xD801, 0xDC00}), QStringLiteral("owl ") + text({0xD801, 0xDC28})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(keySign(c.a, c.b), qtSign(c.a, c.b));
        EXPECT_EQ(keySign(c.b, c.a), qtSign(c.b, c.a));
        EXPECT_EQ(keySign(c.a, c.a), 0);
    }
}

// Random texts over units that fold in every way (ASCII of both cases,
// Latin-1, folds into ASCII, one unit and surrogate pairs), long enough to
// pass the first eight units often.
TEST(CaseInsensitiveKey, RandomTextsCompareAsQString)
{
    const char16_t pool[] = {u'a',  u'A',  u'b',  u'B',  u'z',  u'Z',  u'0',  u'9',  u' ',  u'_',  u'[',
                             0x00DF, 0x00C0, 0x00E0, 0x00E9, 0x00C9, 0x017F, 0x212A, u'k',  u's',  0x0130,
                             0x0131, 0x03A3, 0x03C3, 0x03C2, 0x1E9E, 0xFB00, 0xFFFD, 0};
    const char16_t pairs[][2] = {{0xD801, 0xDC00}, {0xD801, 0xDC28}, {0xD83D, 0xDE00}};
    std::mt19937 random(20240501);
    auto randomText = [&](bool withPairs) {
        QString result;
        const int length = static_cast<int>(random() % 13);
        for (int i = 0; i < length; ++i) {
            if (withPairs && random() % 8 == 0) {
                const auto &pair = pairs[random() % std::size(pairs)];
                result.append(QChar(pair[0])).append(QChar(pair[1]));
            } else {
                result.append(QChar(pool[random() % std::size(pool)]));
            }
        }
        return result;
    };
    int mismatches = 0;
    std::vector<QString> plain, mixed;
    for (int round = 0; round < 200000 && mismatches < 10; ++round) {
        const bool withPairs = round % 4 == 0;
        QString a = randomText(withPairs);
        // Half the pairs share a head, so that the later units decide.
        QString b = round % 2 ? a.left(static_cast<int>(random() % 11)) + randomText(withPairs) : randomText(withPairs);
        if (keySign(a, b) != qtSign(a, b)) {
            ++mismatches;
            ADD_FAILURE() << a.toStdString() << " | " << b.toStdString();
        }
        if (round % 10 == 1)
            plain.push_back(std::move(b));
        else if (round % 40 == 0)
            mixed.push_back(std::move(b));
    }

    // Sorted by their keys, they come in QString's order: texts whose first
    // units decide, and with them texts whose first units hold pairs.
    mixed.insert(mixed.end(), plain.begin(), plain.end());
    for (const std::vector<QString> *texts : {&plain, &mixed}) {
        std::vector<CaseInsensitiveKey> keys;
        for (std::size_t i = 0; i < texts->size(); ++i)
            keys.emplace_back(texts->at(i), static_cast<quint32>(i));
        CaseInsensitiveKey::sort(keys, [texts](const CaseInsensitiveKey &key) -> QStringView {
            return texts->at(key.tag());
        });
        ASSERT_EQ(keys.size(), texts->size());
        for (std::size_t i = 1; i < keys.size() && mismatches < 10; ++i) {
            const QString &a = texts->at(keys[i - 1].tag());
            const QString &b = texts->at(keys[i].tag());
            if (qtSign(a, b) > 0) {
                ++mismatches;
                ADD_FAILURE() << "sorted out of order: " << a.toStdString() << " | " << b.toStdString();
            }
        }
    }
}
