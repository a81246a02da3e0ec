// engine/core/Core.h - the whole object model in one include
#pragma once

#include "engine/core/CloneContext.h"
#include "engine/core/Component.h"
#include "engine/core/ErrorReport.h"
#include "engine/core/FrameLoop.h"
#include "engine/core/FrameTask.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
