#include "game/action/map/Map.h"
