#pragma once
// The reactive kit in one include.

#include "engine/rx/ComponentPool.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/MessageBroker.h"
#include "engine/rx/ObjectStreams.h"
#include "engine/rx/Observable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Sources.h"
#include "engine/rx/Subject.h"
