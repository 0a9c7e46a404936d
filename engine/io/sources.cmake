target_sources(engine PRIVATE
    ${CMAKE_CURRENT_LIST_DIR}/FileUtils.cpp
    ${CMAKE_CURRENT_LIST_DIR}/KeyValueStore.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Base64.cpp
    ${CMAKE_CURRENT_LIST_DIR}/CappedRead.cpp
    ${CMAKE_CURRENT_LIST_DIR}/DecimalText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Image.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Inflate.cpp
    ${CMAKE_CURRENT_LIST_DIR}/JpegCodec.cpp
    ${CMAKE_CURRENT_LIST_DIR}/Plist.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PlistValue.cpp
    ${CMAKE_CURRENT_LIST_DIR}/PngCodec.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TemporaryFile.cpp
    ${CMAKE_CURRENT_LIST_DIR}/TiffCodec.cpp
)
