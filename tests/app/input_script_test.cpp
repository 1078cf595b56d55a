#include "app/input_script.h"

#include <gtest/gtest.h>

namespace {

TEST(InputScript, EventsApplyOnTheirFrameInFileOrder) {
    app::InputScript script;
    std::string error;
    ASSERT_TRUE(
        app::InputScript::parse("# a tap and a key\n"
                                "2 touch begin 0 10 20\n"
                                "1 mouse move 5 6   # before the touch\n"
                                "2 touch move 0 15 20\n"
                                "3 key down Escape\n",
                                script, error))
        << error;
    platform::Input input;
    EXPECT_EQ(script.apply(0, input), 0);
    EXPECT_EQ(script.apply(1, input), 1);
    EXPECT_EQ(input.mousePosition(), glm::vec2(5, 6));
    EXPECT_EQ(script.apply(2, input), 2);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, platform::TouchPhase::Began);
    EXPECT_EQ(input.getTouch(0).position, glm::vec2(15, 20));
    input.beginFrame();
    script.apply(3, input);
    EXPECT_TRUE(input.getKeyDown(platform::KeyCode::Escape));
}

TEST(InputScript, ErrorsNameTheLine) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"x mouse move 1 2", "line 1: 'x' is not a frame number"},
        {"\n4 mouse move 1", "line 2: mouse move needs x and y"},
        {"1 mouse down 7", "line 1: mouse down needs a button 0, 1 or 2"},
        {"1 key down Hyper", "line 1: unknown key 'Hyper'"},
        {"1 jump", "line 1: unknown event 'jump'"},
    };
    for (const auto& [text, message] : cases) {
        app::InputScript script;
        std::string error;
        EXPECT_FALSE(app::InputScript::parse(text, script, error)) << text;
        EXPECT_EQ(error, message);
    }
}

}  // namespace
