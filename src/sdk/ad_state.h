#pragma once
// What the publisher's SDK answers about an advert, and the store channels it is built for.
#include <functional>

enum class AdState { ERROR = 0, SUCC = 1, SHOW = 2, CLOSE = 3, CLICK = 4 };

// VIVO is declared for the native side's numbering; the bridge never answers it.
enum class Channel { NO = 0, MI = 1, OPPO = 2, VIVO = 3 };

// Takes the fate of one advert request; a requester may pass none.
using AdResultCallback = std::function<void(AdState)>;
