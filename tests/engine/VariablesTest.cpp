#include "engine/scene/Variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "LogCapture.h"
#include "engine/anim/Animation.h"
#include "engine/library/ZktItem.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Element.h"
#include "engine/scene/Item.h"
#include "engine/scene/Level.h"
#include "engine/scene/Light.h"
#include "engine/scene/Polygon.h"

namespace {

using testing_support::LogCapture;

TEST(VariablesTest, ParseIntFollowsTheHexAndDecimalRules) {
    // clang-format off
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"0x1F", 31},           {"0x1f", 31},          {"0X1F", 0},  {"0x", 0},       {"0xFFFFFFFF", 0x7FFFFFFF},
        {"0x7fffffff", 0x7FFFFFFF}, {"0x-10", -16},    {"0x0x10", 16}, {"-5", -5},      {" 12abc", 12},
        {"abc", 0},             {"", 0},               {"+7", 7},    {"99999999999", 0x7FFFFFFF},
        {"-99999999999", std::numeric_limits<int32_t>::min()}, {"0xffffff", 16777215},
    };
    // clang-format on
    for (const auto& c : cases) {
        int32_t field = 12345;
        VariableHolder::ParseInt(&field, c.text);
        EXPECT_EQ(field, c.expected) << '"' << c.text << '"';
    }
}

TEST(VariablesTest, ParseBoolTakesTrueOrTheLowByteOfTheNumber) {
    // clang-format off
    const struct {
        const char* text;
        bool set;
    } cases[] = {{"true", true}, {"True", false}, {"TRUE", false}, {"yes", false}, {"false", false}, {"0", false},
                 {"", false},    {"1", true},     {"2", true},     {"256", false}, {"-1", true},    {"true ", false}};
    // clang-format on
    for (const auto& c : cases) {
        uint8_t field = 77;
        VariableHolder::ParseBool(&field, c.text);
        EXPECT_EQ(field != 0, c.set) << '"' << c.text << '"';
    }
}

TEST(VariablesTest, ParseFloatIsLocaleFreeAndKeepsNaN) {
    // clang-format off
    const struct {
        const char* text;
        float expected;
    } cases[] = {{"0.5", 0.5f}, {" -2.25xyz", -2.25f}, {"+3", 3.0f}, {"abc", 0.0f}, {"", 0.0f},
                 {"1e3", 1000.0f}, {"1e400", std::numeric_limits<float>::infinity()}, {"1e-400", 0.0f},
                 {"1e39", std::numeric_limits<float>::infinity()}};
    // clang-format on
    for (const auto& c : cases) {
        float field = 9;
        VariableHolder::ParseFloat(&field, c.text);
        EXPECT_EQ(field, c.expected) << '"' << c.text << '"';
    }
    float field = 0;
    VariableHolder::ParseFloat(&field, "nan");
    EXPECT_TRUE(std::isnan(field));
}

TEST(VariablesTest, FormatsAreDecimalTrueFalseAndSixDecimals) {
    std::string text;
    VariableHolder::FormatInt(-42, &text);
    EXPECT_EQ(text, "-42");
    VariableHolder::FormatBool(2, &text);
    EXPECT_EQ(text, "true");
    VariableHolder::FormatBool(0, &text);
    EXPECT_EQ(text, "false");
    VariableHolder::FormatFloat(0.5f, &text);
    EXPECT_EQ(text, "0.500000");
    VariableHolder::FormatFloat(1.0f, &text);
    EXPECT_EQ(text, "1.000000");
    VariableHolder::FormatFloat(std::numeric_limits<float>::max(), &text);
    EXPECT_EQ(text, "340282346638528859811704183484516925440.000000");
}

TEST(VariablesTest, AColourSetInHexReadsBackInDecimal) {
    Light light;
    ASSERT_TRUE(light.SetVariable("cColor", "0xffffff"));
    std::string text;
    ASSERT_TRUE(light.Access("cColor", &text, false));
    EXPECT_EQ(text, "16777215");
}

TEST(VariablesTest, UnknownNamesAreLoggedByEachClassOnTheWay) {
    LogCapture log;
    Light light;
    EXPECT_FALSE(light.SetVariable("vPosition", "1"));
    EXPECT_EQ(LogCapture::Lines(),
              (std::vector<std::string>{"Variable 'vPosition' not found for class Object\n",
                                        "Variable 'vPosition' not found for class Light\n"}));
    LogCapture::Lines().clear();
    EXPECT_FALSE(light.SetVariable("sname", "x"));
    EXPECT_EQ(LogCapture::Lines().size(), 2u);
    EXPECT_TRUE(light.sName.empty());

    LogCapture::Lines().clear();
    EXPECT_TRUE(light.SetVariable("vPosition.x", "3.5"));
    EXPECT_TRUE(LogCapture::Lines().empty());
    EXPECT_EQ(light.vPosition.x, 3.5f);

    // The base knows nothing and says nothing.
    VariableHolder holder;
    std::string value;
    EXPECT_FALSE(holder.Access("sName", &value, true));
    EXPECT_TRUE(LogCapture::Lines().empty());
}

// "sName:0 sType:0 vPosition:4": what Describe appends after what the list already held.
std::string Declarations(VariableHolder& holder) {
    std::vector<VariableDecl> list(1);
    list[0].name = "held";
    holder.Describe(list);
    EXPECT_EQ(list.front().name, "held");
    std::string text;
    for (size_t i = 1; i < list.size(); ++i) {
        EXPECT_TRUE(list[i].values.empty()) << list[i].name;
        if (!text.empty()) text += ' ';
        text += list[i].name + ':' + std::to_string(static_cast<int>(list[i].type));
    }
    return text;
}

std::string Get(VariableHolder& holder, const std::string& name) {
    std::string value = "untouched";
    EXPECT_TRUE(holder.Access(name, &value, false)) << name;
    return value;
}

// Values to set, by a declared variable's type, and the text each reads back as: a name suffix
// (a vector's part), the text set, the text got.
struct Sample {
    const char* suffix;
    const char* text;
    const char* readBack;
};

std::vector<Sample> SamplesFor(VariableType type) {
    switch (type) {
        case VariableType::String:
        case VariableType::AnimationName:
            return {{"", "a b", "a b"}};
        case VariableType::Bool:
            return {{"", "0", "false"}, {"", "2", "true"}};
        case VariableType::Int:
            return {{"", "-7", "-7"}};
        case VariableType::Color:
            return {{"", "0xff0000", "16711680"}};
        case VariableType::Vector:
            return {{".x", "0.5", "0.500000"}, {".y", "-2", "-2.000000"}};
    }
    return {};
}

TEST(VariablesTest, EachClassDescribesItsOwnListAndNamesItselfForAnUnknownName) {
    // clang-format off
    const struct {
        const char* label;
        std::function<std::unique_ptr<VariableHolder>()> make;
        const char* declarations;
        std::vector<const char*> classesLogged;
    } cases[] = {
        {"Object", [] { return std::make_unique<Object>(); },
         "sName:0 sType:0 nLife:2 vPosition:4", {"Object"}},
        {"Level", [] { return std::make_unique<Level>(); },
         "sName:0 sType:0 vSize:4 cAmbient:3 bUseParallax:1 sParallaxName:0", {"Object", "Level"}},
        {"Polygon", [] { return std::make_unique<Polygon>(); },
         "sName:0 sType:0 vPosition:4 cColor:3 bActive:1 bCastShadow:1 bObstacle:1 bClosed:1",
         {"Object", "Poly"}},
        {"PolygonVertex", [] { return std::make_unique<PolygonVertex>(Vector2(1, 2)); },
         "sName:0 sType:0 vPosition:4", {"Object", "PolygonVertex"}},
        {"Light", [] { return std::make_unique<Light>(); },
         "sName:0 sType:0 vPosition:4 bActive:1 cColor:3 nRadius:2 bCastShadow:1", {"Object", "Light"}},
        {"Element", [] { return std::make_unique<Element>(); },
         "sName:0 sType:0 vPosition:4 nSort:2 bFirstPlane:1 bVisible:1 nOpaque:2 bFlipX:1 bFlipY:1 "
         "bBreakable:1 nLife:2",
         {"Object", "Element"}},
        {"Item", [] { return std::make_unique<Item>(); },
         "sName:0 sType:0 nScore:2 sOnPickupSound:0 vPosition:4 bVisible:1", {"Object", "Item"}},
        {"ZKT_ITEM", [] { return std::make_unique<ZKT_ITEM>(); },
         "sAnimation:5 sActionOnIdle:0 sSndOnPickup:0", {"ZKT_ITEM"}},
        {"Animation::Action", [] { return std::make_unique<Animation::Action>("Stay"); },
         "dwNextDirection:2 dwPlayingDelay:2 nPivotX:2 nPivotY:2 sBindedKey:0", {"Object", "Animation::Action"}},
        {"Animation::ANIGIF_REFERENCE",
         [] { return std::make_unique<Animation::ANIGIF_REFERENCE>("S", "g", false, false); },
         "sAniGifName:0 bFlipX:1 bFlipY:1 dwFrames:2 dwFrameSizeX:2 dwFrameSizeY:2",
         {"Animation::ANIGIF_REFERENCE"}},
        {"Renderer", [] { return std::make_unique<Renderer>(); }, "", {"Renderer"}},
    };
    // clang-format on
    LogCapture log;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const std::unique_ptr<VariableHolder> holder = c.make();
        EXPECT_EQ(Declarations(*holder), c.declarations);

        // Every described variable is known to Access, in both directions, without a message.
        std::vector<VariableDecl> list;
        holder->Describe(list);
        LogCapture::Lines().clear();
        for (const VariableDecl& decl : list) {
            const std::vector<Sample> samples = SamplesFor(decl.type);
            EXPECT_FALSE(samples.empty()) << decl.name;
            for (const Sample& sample : samples) {
                const std::string name = decl.name + sample.suffix;
                EXPECT_TRUE(holder->SetVariable(name, sample.text)) << name;
                EXPECT_EQ(Get(*holder, name), sample.readBack) << name;
            }
        }
        EXPECT_TRUE(LogCapture::Lines().empty());

        // A vector's plain name is no variable: each class on the way says so, the base first.
        std::vector<std::string> expected;
        for (const char* literal : c.classesLogged)
            expected.push_back(std::string("Variable 'vPosition' not found for class ") + literal + "\n");
        std::string value = "untouched";
        EXPECT_FALSE(holder->Access("vPosition", &value, false));
        EXPECT_EQ(value, "untouched");
        EXPECT_EQ(LogCapture::Lines(), expected);
    }
}

TEST(VariablesTest, OnlyTheWholeExactNameOrAVectorPartMatches) {
    const char* const nearNames[] = {
        "vPosition.z", "vPosition.X", "vPosition.xy", "vPosition_x", "vPositio.x", "vPosition.",
        ".x",          "sname",       "sName ",       " sName",      "",           "bactive",
        "nLif"};
    LogCapture log;
    for (const char* name : nearNames) {
        SCOPED_TRACE(name);
        Object object;
        LogCapture::Lines().clear();
        EXPECT_FALSE(object.SetVariable(name, "0"));
        const std::string line = std::string("Variable '") + name + "' not found for class Object\n";
        EXPECT_EQ(LogCapture::Lines(), std::vector<std::string>{line});
        EXPECT_EQ(object.vPosition.x, 0.0f);
        EXPECT_EQ(object.vPosition.y, 0.0f);
        EXPECT_EQ(object.bActive, 1);
        EXPECT_EQ(object.nLife, 0);
    }
}

}  // namespace
