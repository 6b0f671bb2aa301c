// The serialisers in one include: ToXml/FromXml, ToJson/FromJson, ToCbor/FromCbor over one Boost.Describe
// description per type. Every failure is an Engine::SerializeError with a message that says where and why.
#pragma once

#include "engine/serialize/Cbor.h"
#include "engine/serialize/Json.h"
#include "engine/serialize/SerializeError.h"
#include "engine/serialize/Xml.h"
