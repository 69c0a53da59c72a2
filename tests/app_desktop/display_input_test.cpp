// SDL events in, plain input events out. The events are pushed into SDL's queue as a device
// would put them there.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "app_desktop/display_fixture.h"

namespace engine::desktop::testing {
namespace {

class DisplayInput : public DisplayTest {
 protected:
  void SetUp() override {
    DisplayTest::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function. Without this
    // check the next line would use a window that was never made.
    if (IsSkipped() || HasFatalFailure()) return;
    // The tests count events exactly, so anything already queued has to be drained first.
    window_->PollEvents();  // what the window manager said on opening
    // Window does not hand out its SDL id here, so the id is taken from the window whose GL
    // context is current after the base SetUp.
    windowId_ = SDL_GetWindowID(SDL_GL_GetCurrentWindow());
  }

  // Queues the whole batch before a single poll, so the result holds the translated events of all
  // of them in order. State such as held fingers or the stick position carries over from one call
  // to the next within a test.
  std::vector<InputEvent> Push(std::vector<SDL_Event> events) {
    for (SDL_Event& e : events) SDL_PushEvent(&e);
    return window_->PollEvents();
  }

  static SDL_Event MouseButton(Uint32 type, Uint8 button, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    e.button.which = which;
    return e;
  }
  // The state is SDL's mask of buttons held during the motion, and it is what buttonHeld is
  // expected to follow.
  static SDL_Event MouseMotion(int x, int y, Uint32 state) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    return e;
  }
  // SDL gives finger positions as fractions of the window, from 0 to 1, while mouse positions are
  // in window units.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  // Only the keycode is filled in and the scancode stays zero, so the expected names have to come
  // from the keycode.
  static SDL_Event Key(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
  }
  static SDL_Event Axis(Uint8 axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 42;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
  }
  // Window events carry the id of their window because those for another window are expected to be
  // ignored.
  SDL_Event WindowEvent(Uint8 what) const {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId_;
    e.window.event = what;
    return e;
  }

  Uint32 windowId_ = 0;
};

// Mouse positions are scaled by the pixel ratio: at a ratio of 2, (10, 20) would arrive as (20,
// 40). The last motion has no button in its mask and still arrives, as hovering.
TEST_F(DisplayInput, LeftMouseButtonIsPointerZeroInDrawablePixels) {
  const float ratio = window_->PixelRatio();
  const auto events =
      Push({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20),
            MouseMotion(30, 40, SDL_BUTTON_LMASK),
            MouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 30, 40), MouseMotion(50, 60, 0)});
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].type, InputEventType::kPointerDown);
  EXPECT_EQ(events[0].pointer, kMousePointer);
  EXPECT_EQ(events[0].position, glm::vec2(10, 20) * ratio);
  EXPECT_EQ(events[1].type, InputEventType::kPointerMove);
  EXPECT_TRUE(events[1].buttonHeld);
  EXPECT_EQ(events[1].position, glm::vec2(30, 40) * ratio);
  EXPECT_EQ(events[2].type, InputEventType::kPointerUp);
  EXPECT_EQ(events[3].type, InputEventType::kPointerMove);
  EXPECT_FALSE(events[3].buttonHeld) << "hovering";
}

// SDL can send a mouse event as well for a touch, marked with SDL_TOUCH_MOUSEID. Letting it
// through would report one tap twice, once as a finger and once as the mouse.
TEST_F(DisplayInput, OtherButtonsAndSdlsMouseCopiesOfTouchesAreDropped) {
  const auto events =
      Push({MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 10, 20),
            MouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 20, SDL_TOUCH_MOUSEID)});
  EXPECT_TRUE(events.empty());
}

// Finger 501 takes number 1 and 502 takes 2. Lifting 501 frees 1, which 503 then gets although 502
// is still down. The motion of 999 has no number to go by and is dropped, so six events in give
// five out.
TEST_F(DisplayInput, FingersAreNumberedFromOneAndTheirNumbersReused) {
  const glm::vec2 size(window_->DrawableSize());
  const auto events =
      Push({Finger(SDL_FINGERDOWN, 501, 0.5f, 0.25f), Finger(SDL_FINGERDOWN, 502, 0.1f, 0.1f),
            Finger(SDL_FINGERMOTION, 501, 0.6f, 0.25f), Finger(SDL_FINGERUP, 501, 0.6f, 0.25f),
            Finger(SDL_FINGERDOWN, 503, 0.9f, 0.9f),
            Finger(SDL_FINGERMOTION, 999, 0.5f, 0.5f)});  // never went down
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].type, InputEventType::kPointerDown);
  EXPECT_EQ(events[0].pointer, 1);
  // On a 360 by 640 drawable this is (180, 160).
  EXPECT_EQ(events[0].position, glm::vec2(0.5f, 0.25f) * size);
  EXPECT_EQ(events[1].pointer, 2);
  EXPECT_EQ(events[2].type, InputEventType::kPointerMove);
  EXPECT_EQ(events[2].pointer, 1);
  EXPECT_TRUE(events[2].buttonHeld);
  EXPECT_EQ(events[3].type, InputEventType::kPointerUp);
  EXPECT_EQ(events[3].pointer, 1);
  EXPECT_EQ(events[4].pointer, 1) << "a lifted finger's number is free again";
}

struct KeyCase {
  SDL_Keycode key;
  const char* name;
};

// DisplayInput already derives from GoogleTest's Test, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second Test base.
class DisplayInputKeys : public DisplayInput, public ::testing::WithParamInterface<KeyCase> {};

// A held key's repeated press is passed on with its flag set, not swallowed, so the code that
// reads the events decides whether repeats count.
TEST_P(DisplayInputKeys, KeysArriveByName) {
  const auto events =
      Push({Key(SDL_KEYDOWN, GetParam().key), Key(SDL_KEYDOWN, GetParam().key, true),
            Key(SDL_KEYUP, GetParam().key)});
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].type, InputEventType::kKeyDown);
  EXPECT_EQ(events[0].key, GetParam().name);
  EXPECT_FALSE(events[0].repeat);
  EXPECT_TRUE(events[1].repeat);
  EXPECT_EQ(events[2].type, InputEventType::kKeyUp);
  EXPECT_EQ(events[2].key, GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(Table, DisplayInputKeys,
                         ::testing::Values(KeyCase{SDLK_ESCAPE, "Escape"}, KeyCase{SDLK_a, "A"},
                                           KeyCase{SDLK_s, "S"}, KeyCase{SDLK_d, "D"},
                                           KeyCase{SDLK_SPACE, "Space"},
                                           KeyCase{SDLK_RETURN, "Return"}, KeyCase{SDLK_7, "7"},
                                           KeyCase{SDLK_LEFT, "Left"}, KeyCase{SDLK_UP, "Up"},
                                           KeyCase{SDLK_BACKSPACE, "Backspace"}));

TEST_F(DisplayInput, TypedTextArrivesAsUtf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // The event starts zeroed and the copy stops one byte short of the buffer, so the text stays
  // terminated. Here it is four bytes, three for the first character and one for the letter.
  std::strncpy(e.text.text, "喵a", sizeof(e.text.text) - 1);
  const auto events = Push({e});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, InputEventType::kTextInput);
  EXPECT_EQ(events[0].text, "喵a");
}

// The three batches build on each other, because a stick event carries both axes and the window
// remembers the last values.
TEST_F(DisplayInput, LeftStickReportsChangesPastTheDeadzoneWithUpPositive) {
  auto events = Push({Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767)});
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, InputEventType::kGamepadStick);
  EXPECT_NEAR(events[0].stick.x, 1.0f, 1e-4f);
  EXPECT_NEAR(events[0].stick.y, 0.0f, 1e-4f);

  // Centring x gives (0, 0) first, then y gives (0, 1). SDL counts stick y downwards, so -32767
  // has to change its sign on the way.
  events = Push({Axis(SDL_CONTROLLER_AXIS_LEFTX, 0), Axis(SDL_CONTROLLER_AXIS_LEFTY, -32767)});
  ASSERT_EQ(events.size(), 2u);
  EXPECT_NEAR(events[1].stick.y, 1.0f, 1e-4f) << "pushed away from the player is up";
  EXPECT_EQ(window_->GamepadStick(), events[1].stick);

  // Centring y brings the stick from (0, 1) to (0, 0), the one event expected. The 2000 on x is
  // about 6 percent of full travel and counts as zero, so the stick has not changed.
  events = Push({Axis(SDL_CONTROLLER_AXIS_LEFTY, 0), Axis(SDL_CONTROLLER_AXIS_LEFTX, 2000),
                 Axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767)});
  ASSERT_EQ(events.size(), 1u) << "drift inside the deadzone and the right stick say nothing new";
  EXPECT_EQ(events[0].stick, glm::vec2(0.0f));
}

// Hiding counts as minimising, and showing or maximising counts as restoring. Repeats are not
// merged: the last two events are both kRestored.
TEST_F(DisplayInput, MinimisingOrHidingAndBringingBackTheWindowAreReported) {
  const auto events =
      Push({WindowEvent(SDL_WINDOWEVENT_MINIMIZED), WindowEvent(SDL_WINDOWEVENT_RESTORED),
            WindowEvent(SDL_WINDOWEVENT_HIDDEN), WindowEvent(SDL_WINDOWEVENT_SHOWN),
            WindowEvent(SDL_WINDOWEVENT_MAXIMIZED)});
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].type, InputEventType::kMinimized);
  EXPECT_EQ(events[1].type, InputEventType::kRestored);
  EXPECT_EQ(events[2].type, InputEventType::kMinimized);
  EXPECT_EQ(events[3].type, InputEventType::kRestored);
  EXPECT_EQ(events[4].type, InputEventType::kRestored);
}

TEST_F(DisplayInput, FocusResizeAndQuit) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_Event elsewhere = WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  elsewhere.window.windowID = windowId_ + 100;  // another window's
  const auto events = Push({WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), elsewhere,
                            WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED),
                            WindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED), quit});
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].type, InputEventType::kFocusLost);
  EXPECT_EQ(events[1].type, InputEventType::kFocusGained);
  // Focus is asked for after the whole batch, so it reflects the gain that followed the loss.
  EXPECT_TRUE(window_->HasFocus());
  EXPECT_EQ(events[2].type, InputEventType::kResized);
  // The pushed event leaves its own size fields at zero, so the size reported has to come from the
  // window itself.
  EXPECT_EQ(events[2].size, window_->DrawableSize());
  EXPECT_EQ(events[3].type, InputEventType::kQuitRequested);
}

}  // namespace
}  // namespace engine::desktop::testing
