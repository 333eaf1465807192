#include "engine/scene/Variables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "LogCapture.h"
#include "engine/scene/Light.h"

namespace {

TEST(VariablesTest, ParseIntFollowsTheHexAndDecimalRules) {
    const struct {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"0x1F", 31},           {"0x1f", 31},          {"0X1F", 0},  {"0x", 0},       {"0xFFFFFFFF", 0x7FFFFFFF},
        {"0x7fffffff", 0x7FFFFFFF}, {"0x-10", -16},    {"0x0x10", 16}, {"-5", -5},      {" 12abc", 12},
        {"abc", 0},             {"", 0},               {"+7", 7},    {"99999999999", 0x7FFFFFFF},
        {"-99999999999", std::numeric_limits<int32_t>::min()}, {"0xffffff", 16777215},
    };
    for (const auto& c : cases) {
        int32_t field = 12345;
        VariableHolder::ParseInt(&field, c.text);
        EXPECT_EQ(field, c.expected) << '"' << c.text << '"';
    }
}

TEST(VariablesTest, ParseBoolTakesTrueOrTheLowByteOfTheNumber) {
    const struct {
        const char* text;
        bool set;
    } cases[] = {{"true", true}, {"True", false}, {"TRUE", false}, {"yes", false}, {"false", false}, {"0", false},
                 {"", false},    {"1", true},     {"2", true},     {"256", false}, {"-1", true},    {"true ", false}};
    for (const auto& c : cases) {
        uint8_t field = 77;
        VariableHolder::ParseBool(&field, c.text);
        EXPECT_EQ(field != 0, c.set) << '"' << c.text << '"';
    }
}

TEST(VariablesTest, ParseFloatIsLocaleFreeAndKeepsNaN) {
    const struct {
        const char* text;
        float expected;
    } cases[] = {{"0.5", 0.5f}, {" -2.25xyz", -2.25f}, {"+3", 3.0f}, {"abc", 0.0f}, {"", 0.0f},
                 {"1e3", 1000.0f}, {"1e400", std::numeric_limits<float>::infinity()}, {"1e-400", 0.0f},
                 {"1e39", std::numeric_limits<float>::infinity()}};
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
    EXPECT_EQ(LogCapture::Lines(), (std::vector<std::string>{"Variable 'vPosition' not found for class Object\n",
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

}  // namespace
