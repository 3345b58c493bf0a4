# Paths of the generated assets, for any CMakeLists that embeds or installs
# them. Plain variables that depend only on CMAKE_BINARY_DIR, so the file can
# be included from any directory, before or after tools/ is processed:
#
#   include(${PROJECT_SOURCE_DIR}/tools/assetgen/assetpaths.cmake)
#   platform_add_resources(qvdeck32 qvdeck32 ENTRIES
#     bitmap/201=${VORBIX_ASSET_CARD_SHEET}
#     bitmap/202=${VORBIX_ASSET_CARD_MASK}
#     bitmap/1=${VORBIX_ASSET_TOOLBOX_BITMAP})
#   add_dependencies(qvdeck32 assets)
#
# The files are made by the target `assets` (see CMakeLists.txt beside this
# file); a target that embeds them must depend on it.

set(VORBIX_ASSET_CARDCTL_DIR ${CMAKE_BINARY_DIR}/assets/cardctl)
set(VORBIX_ASSET_GAME_DIR ${CMAKE_BINARY_DIR}/assets/game)
set(VORBIX_ASSET_SOUND_DIR ${CMAKE_BINARY_DIR}/bin)

# Card library (4 bits per pixel, the sixteen-colour palette).
set(VORBIX_ASSET_CARD_SHEET ${VORBIX_ASSET_CARDCTL_DIR}/cards.bmp)        # 1036 x 495
set(VORBIX_ASSET_CARD_MASK ${VORBIX_ASSET_CARDCTL_DIR}/cardmask.bmp)      # 72 x 97
set(VORBIX_ASSET_TOOLBOX_BITMAP ${VORBIX_ASSET_CARDCTL_DIR}/toolbox.bmp)  # 16 x 15

# Game (24 bits per pixel).
set(VORBIX_ASSET_TABLE_CLOTH ${VORBIX_ASSET_GAME_DIR}/table-cloth.bmp)    # 640 x 480, default
set(VORBIX_ASSET_TABLE_BRICK ${VORBIX_ASSET_GAME_DIR}/table-brick.bmp)    # 640 x 480
set(VORBIX_ASSET_TABLE_MARBLE ${VORBIX_ASSET_GAME_DIR}/table-marble.bmp)  # 640 x 480
set(VORBIX_ASSET_TABLE_WOOD ${VORBIX_ASSET_GAME_DIR}/table-wood.bmp)      # 640 x 480
set(VORBIX_ASSET_TITLE_LOGO ${VORBIX_ASSET_GAME_DIR}/title.bmp)           # 151 x 69
set(VORBIX_ASSET_CUSTOM_BACK ${VORBIX_ASSET_GAME_DIR}/customback.bmp)     # 71 x 95
set(VORBIX_ASSET_MAKER_PICTURE ${VORBIX_ASSET_GAME_DIR}/maker.bmp)        # 156 x 136
set(VORBIX_ASSET_WINDOW_ICON ${VORBIX_ASSET_GAME_DIR}/vorbix.ico)         # 16 and 32, 16 and 256 colours
set(VORBIX_ASSET_ICON_SIZES 16 22 24 32 48 64 128 256)
set(VORBIX_ASSET_ICON_PNGS)
foreach(size IN LISTS VORBIX_ASSET_ICON_SIZES)
  list(APPEND VORBIX_ASSET_ICON_PNGS ${VORBIX_ASSET_GAME_DIR}/vorbix-${size}.png)
endforeach()
set(VORBIX_ASSET_ICON_SVG ${VORBIX_ASSET_GAME_DIR}/vorbix.svg)              # the same icon, scalable

# The same pictures drawn for screens of twice and three times the density
# (<name>-2x, <name>-3x): the card sheet and mask (4 bits per pixel, every
# length times the scale), the table pictures (JPEG), the title logo and the
# maker's picture (PNG).
foreach(scale 2 3)
  set(VORBIX_ASSET_CARD_SHEET_${scale}X ${VORBIX_ASSET_CARDCTL_DIR}/cards-${scale}x.bmp)
  set(VORBIX_ASSET_CARD_MASK_${scale}X ${VORBIX_ASSET_CARDCTL_DIR}/cardmask-${scale}x.bmp)
  set(VORBIX_ASSET_TABLE_CLOTH_${scale}X ${VORBIX_ASSET_GAME_DIR}/table-cloth-${scale}x.jpg)
  set(VORBIX_ASSET_TABLE_BRICK_${scale}X ${VORBIX_ASSET_GAME_DIR}/table-brick-${scale}x.jpg)
  set(VORBIX_ASSET_TABLE_MARBLE_${scale}X ${VORBIX_ASSET_GAME_DIR}/table-marble-${scale}x.jpg)
  set(VORBIX_ASSET_TABLE_WOOD_${scale}X ${VORBIX_ASSET_GAME_DIR}/table-wood-${scale}x.jpg)
  set(VORBIX_ASSET_TITLE_LOGO_${scale}X ${VORBIX_ASSET_GAME_DIR}/title-${scale}x.png)
  set(VORBIX_ASSET_MAKER_PICTURE_${scale}X ${VORBIX_ASSET_GAME_DIR}/maker-${scale}x.png)
endforeach()

# Sounds, written straight into the program's folder where the game looks.
set(VORBIX_ASSET_SOUND_NAMES START.WAV DEAL.WAV PULL.WAV NOTIFY.WAV WIN.WAV LOSE.WAV MSG.WAV)
set(VORBIX_ASSET_SOUNDS)
foreach(name IN LISTS VORBIX_ASSET_SOUND_NAMES)
  list(APPEND VORBIX_ASSET_SOUNDS ${VORBIX_ASSET_SOUND_DIR}/${name})
endforeach()

set(VORBIX_ASSET_CARDCTL_FILES
  ${VORBIX_ASSET_CARD_SHEET} ${VORBIX_ASSET_CARD_MASK} ${VORBIX_ASSET_TOOLBOX_BITMAP}
  ${VORBIX_ASSET_CARD_SHEET_2X} ${VORBIX_ASSET_CARD_MASK_2X} ${VORBIX_ASSET_CARD_SHEET_3X} ${VORBIX_ASSET_CARD_MASK_3X})
set(VORBIX_ASSET_GAME_FILES
  ${VORBIX_ASSET_TABLE_CLOTH} ${VORBIX_ASSET_TABLE_BRICK} ${VORBIX_ASSET_TABLE_MARBLE}
  ${VORBIX_ASSET_TABLE_WOOD} ${VORBIX_ASSET_TITLE_LOGO} ${VORBIX_ASSET_CUSTOM_BACK}
  ${VORBIX_ASSET_MAKER_PICTURE} ${VORBIX_ASSET_WINDOW_ICON} ${VORBIX_ASSET_ICON_PNGS} ${VORBIX_ASSET_ICON_SVG})
foreach(scale 2 3)
  list(APPEND VORBIX_ASSET_GAME_FILES
    ${VORBIX_ASSET_TABLE_CLOTH_${scale}X} ${VORBIX_ASSET_TABLE_BRICK_${scale}X} ${VORBIX_ASSET_TABLE_MARBLE_${scale}X}
    ${VORBIX_ASSET_TABLE_WOOD_${scale}X} ${VORBIX_ASSET_TITLE_LOGO_${scale}X} ${VORBIX_ASSET_MAKER_PICTURE_${scale}X})
endforeach()
