#include "game/action/stage/StageData.h"
