#include "DocumentInRoom.h"

#include "SystemPages.h"
#include "TJson.h"

#include <string_view>

std::string DocumentInRoom(const TObjectList<TPersonne>& list, std::string room) {
    // A small room would grow by copies; the writer sizes a string of its own at once.
    if (room.capacity() < LargeBufferBytes)
        return TJson::ObjectToJsonString(list, DateOptions);
    room.clear();
    TJson::WriteJson(list, DateOptions, [&room](std::string_view piece) { room += piece; });
    return room;
}
