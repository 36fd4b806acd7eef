#pragma once

namespace game {

/// How an unlock or upgrade came about, as the publisher SDK's reports name it. The game sends
/// `buy` for every purchase, rewards won by watching an advertisement included.
enum class ChangeCondition { milestone = 0, buy = 1, ad_watch = 2 };

}  // namespace game
