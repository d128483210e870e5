/*
 * Registers the rounds map, so level files can name its type.
 */
#include "HudFixture.h"

namespace zr::test {

ZR_REGISTER_COMPONENT(RoundsFixtureMap);

}  // namespace zr::test
