// Element layout of the rules engine's four typed blocks.
// Every engine field that lives in the bool, float, handle or int block, by element index.
// t = team 0-15, n = list entry 0-127, s = attached-object slot 0-7, k = sub-index named per field.
// Per-team list: count ints count.first + t, entry handles entriesFirst + 128t + n (at most 128 per team).
// Fields kept outside the blocks (name tables, matrix tables, race letters, plan names, lava outlines,
// off-map point, fade colour, damage emitter, on-foot weapon table, tick rate) are not listed here.
#pragma once

namespace layout {

// clang-format off
// ---- layout record types ----
struct Range { int first; int count; };                     // per-team field (count 16), single element (count 1) or plain span
struct TeamStride { int first; int stride; int perTeam; };  // element first + stride*t + k, k < perTeam
struct ListRows { int first; };                            // per-entry field: element first + 128t + n ([16][128] table)
struct SlotRows { int first; int slots; };                 // per-entry, per-slot field: element first + 1024t + 128s + n
struct ListLayout { Range count; int entriesFirst; };      // count ints count.first + t; entry handles entriesFirst + 128t + n

// ---- block sizes (elements) ----
inline constexpr int kBoolCount = 100580;    // bool block
inline constexpr int kFloatCount = 30816;   // float block
inline constexpr int kHandleCount = 84576;  // handle block
inline constexpr int kIntCount = 43546;     // int block


// ======== Session set-up and engine state ========
inline constexpr Range kUpdateCount{0, 1};                              // int 0: number of engine updates since the fresh start
inline constexpr Range kSessionSetUp{0, 1};                             // bool 0: session set-up has run
inline constexpr Range kHelpersParked{1, 1};                            // bool 1: hidden helpers parked off-map
inline constexpr Range kPoolsPlaced{2, 1};                              // bool 2: pool objects placed for this game
inline constexpr Range kObjectCount{29012, 1};                          // int 29012: objects in the world (+1 on entry, -1 on removal)
inline constexpr Range kScrapFactor{28978, 1};                          // int 28978: network scrap factor, 0 to 4
inline constexpr Range kDeleteOnLoadListCount{29029, 1};                // int 29029: entries in use -- objects removed at session set-up (all teams, max 128)
inline constexpr Range kDeleteOnLoadListEntries{66000, 128};            // handles 66000-66127: list entries, packed from the front
inline constexpr Range kMinelayerRouteCount{43498, 16};                 // ints 43498-43513, one per team: number of "<team>MLay<n>" routes
inline constexpr Range kPatrolRouteCount{43514, 16};                    // ints 43514-43529, one per team: number of "<team>Patrol<n>" routes

// ======== Players ========
inline constexpr Range kTeamPlayer{256, 16};                            // handles 256-271, one per team: player object last seen on each team

// ======== Pilots ========
inline constexpr Range kMaxPilots{6258, 16};                            // ints 6258-6273, one per team: team's pilot limit
inline constexpr Range kCurrentPilots{6274, 16};                        // ints 6274-6289, one per team: team's current pilots
inline constexpr Range kPilotAmount{31098, 16};                         // ints 31098-31113, one per team: AI plan [Cheat] pilotAmount: pilots per trickle
inline constexpr Range kPilotDelay{31114, 16};                          // ints 31114-31129, one per team: AI plan [Cheat] pilotDelay: seconds between trickles
inline constexpr Range kUseQX1Pilots{20659, 16};                        // bools 20659-20674, one per team: team follows first-edition pilot rules
inline constexpr Range kPilotsEverAvailable{20675, 16};                 // bools 20675-20690, one per team: team has had a pilot limit above 0
inline constexpr Range kPilotLimitMarker{22976, 16};                    // handles 22976-22991, one per team: hidden "QXRlimitpilots" marker per team
inline constexpr ListLayout kPilotUnitList{{6290, 16}, 20928};          // ints 6290-6305 count, handles 20928-22975 entries: pilots on foot (label "pilo")
inline constexpr ListRows kPilotUnitDistance{8288};                     // floats 8288-10335, per pilotUnitList entry: distance to recyclerTap last frame
inline constexpr ListLayout kPilotCostList{{6306, 16}, 18880};          // ints 6306-6321 count, handles 18880-20927 entries: units whose pilot cost was charged
inline constexpr ListRows kPilotCostDistance{10336};                    // floats 10336-12383, per pilotCostList entry: distance to recyclerTap last frame
inline constexpr ListRows kPilotCostCommand{6322};                      // ints 6322-8369, per pilotCostList entry: its current command last frame

// ======== Production buildings ========
inline constexpr Range kRecycler{192, 16};                              // handles 192-207, one per team: each team's recycler
inline constexpr Range kFactory{208, 16};                               // handles 208-223, one per team: each team's factory
inline constexpr Range kArmory{224, 16};                                // handles 224-239, one per team: each team's armory
inline constexpr Range kConstructionRig{240, 16};                       // handles 240-255, one per team: each team's construction rig
inline constexpr Range kRecyclerTap{10672, 16};                         // handles 10672-10687, one per team: tap 0 of the team's recycler when it was filed
inline constexpr Range kScrapHoldObject{128, 64};                       // handles 128-191: hidden scrap holds: kind k (0 recycler, 1 factory, 2 armory, 3 construction rig), team t at 128 + 16k + t

// ======== Undeploy ========
inline constexpr Range kUndeployCount{1, 1};                            // int 1: entries in the undeploy queue (max 64)
inline constexpr Range kUndeploySlotObject{0, 64};                      // handles 0-63: per queue position: team-slot object found for the request
inline constexpr Range kUndeployBuilding{64, 64};                       // handles 64-127: queued buildings
inline constexpr Range kUndeployTimer{0, 64};                           // floats 0-63: frames left per queued building
inline constexpr Range kUndeployAnimated{3, 64};                        // bools 3-66: queued building's "undeploy" animation was started

// ======== Scrap ========
inline constexpr Range kScrapListCount{29011, 1};                       // int 29011: entries in use -- the map's scrap objects, oldest first (all teams, max 2048)
inline constexpr Range kScrapListEntries{45520, 2048};                  // handles 45520-47567: list entries, packed from the front

// ======== Armories ========
inline constexpr Range kArmoryState{6210, 16};                          // ints 6210-6225, one per team: 0 idle, 1 launch announced, 2 "build" animation running
inline constexpr Range kArmoryLaunched{70224, 16};                      // handles 70224-70239, one per team: powerup last announced
inline constexpr Range kArmoryDistanceTaken{20611, 16};                 // bools 20611-20626, one per team: armoryFirstDistance holds a distance of the current powerup
inline constexpr Range kArmoryFirstDistance{8256, 16};                  // floats 8256-8271, one per team: armory-to-powerup distance when first measured
inline constexpr Range kArmoryCurrentDistance{8272, 16};                // floats 8272-8287, one per team: armory-to-powerup distance this frame

// ======== Recycler slots ========
inline constexpr ListLayout kRecyclePointList{{8370, 16}, 8624};        // ints 8370-8385 count, handles 8624-10671 entries: "QXRrecyclepoint" objects

// ======== Fury ========
inline constexpr ListLayout kFuryList{{12514, 16}, 10688};              // ints 12514-12529 count, handles 10688-12735 entries: fury units (label "fury")

// ======== Provide limits ========
inline constexpr Range kUseQX1Limits{20643, 16};                        // bools 20643-20658, one per team: team follows first-edition provide (build-category) limits
inline constexpr Range kProvideSource{8608, 16};                        // handles 8608-8623, one per team: player object whose provides were read last
inline constexpr TeamStride kLimitMarker{8560, 3, 3};                   // handles 8560-8607 (8560 + 3t + k): hidden build-category markers, k 0 offense, 1 defense, 2 utility

// ======== Hidden markers (satellite view) ========
inline constexpr Range kSatViewOnMarker{2368, 16};                      // handles 2368-2383, one per team: hidden "QXRsatviewon" marker per team
inline constexpr Range kSatViewOffMarker{2384, 16};                     // handles 2384-2399, one per team: hidden "QXRsatviewoff" marker per team
inline constexpr Range kSatViewLockMarker{2400, 16};                    // handles 2400-2415, one per team: hidden "QXRsatviewlock" marker per team

// ======== Class lists ========
inline constexpr ListLayout kTeleportableList{{12546, 16}, 29136};      // ints 12546-12561 count, handles 29136-31183 entries: objects that may use teleporters
inline constexpr ListLayout kBarracksList{{6242, 16}, 4464};            // ints 6242-6257 count, handles 4464-6511 entries: barracks and recyclers (APC reload points)
inline constexpr Range kBarracksCount{12498, 16};                       // ints 12498-12513, one per team: barracks of the team (max 128)
inline constexpr Range kHasBarracks{32979, 16};                         // bools 32979-32994, one per team: team has had a barracks since its count was last 0
inline constexpr ListLayout kBuildingList{{37290, 16}, 72288};          // ints 37290-37305 count, handles 72288-74335 entries: buildings with health

// ======== APC ========
inline constexpr ListLayout kApcList{{6226, 16}, 2416};                 // ints 6226-6241 count, handles 2416-4463 entries: APCs (label "apc")
inline constexpr ListRows kApcReloadTime{6208};                         // floats 6208-8255, per apcList entry: seconds of reloading
inline constexpr ListRows kApcReloadCounter{4160};                      // floats 4160-6207, per apcList entry: frames spent reloading, 0 when not reloading
inline constexpr ListRows kApcTarget{6512};                             // handles 6512-8559, per apcList entry: barracks or recycler the APC returns to
inline constexpr ListRows kApcReturning{10371};                         // bools 10371-12418, per apcList entry: returning to or reloading at its target
inline constexpr ListRows kApcSkip{12419};                              // bools 12419-14466, per apcList entry: APC left alone (no ammo capacity, or pilot left)
inline constexpr ListRows kApcPilotLost{14467};                         // bools 14467-16514, per apcList entry: its pilot left while returning
inline constexpr ListRows kApcNoBarracks{16515};                        // bools 16515-18562, per apcList entry: empty but found no barracks; waits
inline constexpr ListRows kApcEmptyAnnounced{18563};                    // bools 18563-20610, per apcList entry: empty message played for this reload

// ======== Launch pads ========
inline constexpr ListLayout kLaunchPadList{{8386, 16}, 22992};          // ints 8386-8401 count, handles 22992-25039 entries: launch pads (label "lpad")
inline constexpr ListRows kLaunchPadInterval{12384};                    // floats 12384-14431, per launchPadList entry: frames between transports
inline constexpr ListRows kLaunchPadPilotAmount{8402};                  // ints 8402-10449, per launchPadList entry: pilots per landing
inline constexpr ListRows kLaunchPadScrapAmount{10450};                 // ints 10450-12497, per launchPadList entry: scrap per landing
inline constexpr ListRows kLaunchPadDownTime{16480};                    // floats 16480-18527, per launchPadList entry: frames the transport stays landed
inline constexpr ListRows kLaunchPadClock{14432};                       // floats 14432-16479, per launchPadList entry: frames counted towards the next transport
inline constexpr ListRows kLaunchPadFlight{18528};                      // floats 18528-20575, per launchPadList entry: frames the current transport flew before landing
inline constexpr ListRows kLaunchPadTransport{25040};                   // handles 25040-27087, per launchPadList entry: the current transport
inline constexpr ListRows kLaunchPadDisabled{30931};                    // bools 30931-32978, per launchPadList entry: no transport ODF exists; pad sends nothing
inline constexpr ListRows kLaunchPadActive{32995};                      // bools 32995-35042, per launchPadList entry: a transport is on its way, landed or leaving
inline constexpr ListRows kLaunchPadLanded{35043};                      // bools 35043-37090, per launchPadList entry: the current transport has landed

// ======== Command posts ========
inline constexpr ListLayout kCommandPostList{{2098, 16}, 12736};        // ints 2098-2113 count, handles 12736-14783 entries: command posts (label "hqcp")
inline constexpr ListRows kCommandPostAnimated{20691};                  // bools 20691-22738, per commandPostList entry: ODF names both "QXRloop" and "QXRoff"
inline constexpr ListRows kCommandPostRequiresQX1Power{24787};          // bools 24787-26834, per commandPostList entry: post requires first-edition power
inline constexpr ListRows kCommandPostRequiresQX2Power{26835};          // bools 26835-28882, per commandPostList entry: post requires second-edition power
inline constexpr ListRows kCommandPostRequiresLungPower{28883};         // bools 28883-30930, per commandPostList entry: post requires lung power
inline constexpr ListRows kCommandPostTap0{16832};                      // handles 16832-18879, per commandPostList entry: post's tap 0, refreshed every frame
inline constexpr ListRows kCommandPostSensorTap{14784};                 // handles 14784-16831, per commandPostList entry: post's tap 1 (motion sensor), refreshed every frame
inline constexpr ListRows kCommandPostLoopPlaying{22739};               // bools 22739-24786, per commandPostList entry: "QXRLoop" was started
inline constexpr ListRows kCommandPostTapCount{4162};                   // ints 4162-6209, per commandPostList entry: taps present when first counted (lung power)
inline constexpr ListRows kCommandPostLastCount{2114};                  // ints 2114-4161, per commandPostList entry: enemy units counted on the last powered frame
inline constexpr ListRows kCommandPostCooldown{64};                     // floats 64-2111, per commandPostList entry: frames before another warning may play
inline constexpr ListRows kCommandPostRange{2112};                      // floats 2112-4159, per commandPostList entry: sensor scan range, re-read every frame

// ======== Satellite view ========
inline constexpr ListLayout kCommTowerList{{34, 16}, 320};              // ints 34-49 count, handles 320-2367 entries: comm towers / satellite uplinks (label "comm")
inline constexpr ListRows kCommAnimated{83};                            // bools 83-2130, per commTowerList entry: ODF names both "QXRloop" and "QXRoff"
inline constexpr ListRows kCommRequiresQX1Power{4179};                  // bools 4179-6226, per commTowerList entry: tower requires first-edition power
inline constexpr ListRows kCommRequiresQX2Power{6227};                  // bools 6227-8274, per commTowerList entry: tower requires second-edition power
inline constexpr ListRows kCommRequiresLungPower{8275};                 // bools 8275-10322, per commTowerList entry: tower requires lung power
inline constexpr ListRows kCommLoopPlaying{2131};                       // bools 2131-4178, per commTowerList entry: "QXRLoop" was started on the tower
inline constexpr ListRows kCommTapCount{50};                            // ints 50-2097, per commTowerList entry: taps present when first counted (lung power)
inline constexpr Range kLatestCommTower{272, 16};                       // handles 272-287, one per team: uplink whose configuration the satellite takes
inline constexpr Range kSatelliteAvailable{67, 16};                     // bools 67-82, one per team: a powered comm tower exists
inline constexpr Range kSatState{2, 16};                                // ints 2-17, one per team: 0 idle, 1 satellite deploying, 2 view running
inline constexpr Range kSatTimer{18, 16};                               // ints 18-33, one per team: end counter of a terrain-expose view (7 ends it)
inline constexpr Range kSatPlayerCraft{288, 16};                        // handles 288-303, one per team: player's craft (rebuilt when the view starts)
inline constexpr Range kSatObject{304, 16};                             // handles 304-319, one per team: satellite object the player controls
inline constexpr Range kSatTerrainExpose{10355, 16};                    // bools 10355-10370, one per team: satellite's first weapon is "terrainexpose"
inline constexpr Range kSatCraftIsPerson{10323, 16};                    // bools 10323-10338, one per team: rebuilt player object is a person
inline constexpr Range kRestoreWeapons{10339, 16};                      // bools 10339-10354, one per team: on-foot weapons are to be given back

// ======== Teleporters ========
inline constexpr ListLayout kPortalList{{12530, 16}, 27088};            // ints 12530-12545 count, handles 27088-29135 entries: teleport portals (label "portal")
inline constexpr ListRows kPortalAnimated{37091};                       // bools 37091-39138, per portalList entry: ODF names both "QXRloop" and "QXRoff"
inline constexpr ListRows kPortalChannel{12562};                        // ints 12562-14609, per portalList entry: teleporter channel
inline constexpr ListRows kPortalShowChannel{57571};                    // bools 57571-59618, per portalList entry: show channel / unit name as objective name
inline constexpr ListRows kPortalCanEnter{45283};                       // bools 45283-47330, per portalList entry: portal can send
inline constexpr ListRows kPortalCanExit{47331};                        // bools 47331-49378, per portalList entry: portal can receive
inline constexpr ListRows kPortalRandomDestination{41187};              // bools 41187-43234, per portalList entry: destination drawn at random
inline constexpr ListRows kPortalRandomUsesChannels{43235};             // bools 43235-45282, per portalList entry: random destination must share the channel
inline constexpr ListRows kPortalRequiresQX1Power{49379};               // bools 49379-51426, per portalList entry: portal requires first-edition power
inline constexpr ListRows kPortalRequiresQX2Power{51427};               // bools 51427-53474, per portalList entry: portal requires second-edition power
inline constexpr ListRows kPortalRequiresLungPower{53475};              // bools 53475-55522, per portalList entry: portal requires lung power
inline constexpr ListRows kPortalTeleportFilter{20754};                 // ints 20754-22801, per portalList entry: class filter bits (1 non-person, 2 person)
inline constexpr ListRows kPortalExitVelocity{14610};                   // ints 14610-16657, per portalList entry: exit velocity
inline constexpr ListRows kPortalExitForwardOnly{55523};                // bools 55523-57570, per portalList entry: exit velocity added along the exit front axis
inline constexpr ListRows kPortalTargetRange{20576};                    // floats 20576-22623, per portalList entry: range within which objects are sent
inline constexpr ListRows kPortalTeleportTeamFilter{18706};             // ints 18706-20753, per portalList entry: team filter bits for travellers
inline constexpr ListRows kPortalDestinationTeamFilter{16658};          // ints 16658-18705, per portalList entry: team filter bits for destinations
inline constexpr ListRows kPortalLungTapCount{24866};                   // ints 24866-26913, per portalList entry: taps around when first counted (0 = not yet)
inline constexpr ListRows kPortalDestination{31184};                    // handles 31184-33231, per portalList entry: destination chosen this frame
inline constexpr ListRows kPortalDestinationTap{35280};                 // handles 35280-37327, per portalList entry: tap 1 of the destination
inline constexpr ListRows kPortalLoopPlaying{39139};                    // bools 39139-41186, per portalList entry: "QXRLoop" has been started
inline constexpr ListRows kPortalShowingName{59619};                    // bools 59619-61666, per portalList entry: portal currently shows its unit name
inline constexpr ListRows kPortalPowered{63715};                        // bools 63715-65762, per portalList entry: portal had power at its last update
inline constexpr ListRows kTeleportExitPortal{33232};                   // handles 33232-35279, per teleportableList entry: portal through which the object last arrived
inline constexpr ListRows kTeleportExitRange{22624};                    // floats 22624-24671, per teleportableList entry: that portal's target range
inline constexpr ListRows kTeleportInTransit{61667};                    // bools 61667-63714, per teleportableList entry: arrived and not yet out of the exit portal's range
inline constexpr ListLayout kPortalSwitchList{{22802, 16}, 37328};      // ints 22802-22817 count, handles 37328-39375 entries: portal switches (label "portswitch")
inline constexpr ListRows kPortalSwitchChannel{22818};                  // ints 22818-24865, per portalSwitchList entry: channel the switch sets

// ======== Scavengers ========
inline constexpr ListLayout kScavengerList{{26914, 16}, 39376};         // ints 26914-26929 count, handles 39376-41423 entries: scavengers
inline constexpr ListRows kScavengerLastScrap{26930};                   // ints 26930-28977, per scavengerList entry: scavenger's scrap load at its last update

// ======== Power plants ========
inline constexpr ListLayout kPowerPlantList{{28979, 16}, 41424};        // ints 28979-28994 count, handles 41424-43471 entries: power plants (label "power")

// ======== Air ========
inline constexpr ListLayout kAirList{{28995, 16}, 43472};               // ints 28995-29010 count, handles 43472-45519 entries: aircraft (class CLASS_AIR)
inline constexpr ListRows kAirDeployAnimated{84195};                    // bools 84195-86242, per airList entry: "deploy" animation played for the current deployment

// ======== Attached objects ========
inline constexpr ListLayout kAttachedParentList{{29013, 16}, 47568};    // ints 29013-29028 count, handles 47568-49615 entries: objects that have attached objects
inline constexpr SlotRows kAttachedChild{49616, 8};                     // handles 49616-65999: object attached in slot s of parent entry n
inline constexpr SlotRows kAttachedAttacking{65763, 8};                 // bools 65763-82146: attached object was last ordered to attack

// ======== Replace on death ========
inline constexpr ListLayout kReplaceOnDeathList{{29030, 16}, 66128};    // ints 29030-29045 count, handles 66128-68175 entries: objects with a successor
inline constexpr ListRows kReplaceTeam{29046};                          // ints 29046-31093, per replaceOnDeathList entry: successor's team
inline constexpr ListRows kReplaceHeight{24672};                        // floats 24672-26719, per replaceOnDeathList entry: height offset for the successor
inline constexpr ListRows kReplaceExplode{82147};                       // bools 82147-84194, per replaceOnDeathList entry: replaced object explodes / successor waits for it to count as dead

// ======== Lava ========
inline constexpr Range kLavaFieldCount{31094, 1};                       // int 31094: number of lava-field paths found
inline constexpr Range kLavaDamage{31096, 1};                           // int 31096: damage per second at the lowest height
inline constexpr Range kLavaHeight{31097, 1};                           // int 31097: height above ground below which lava hurts
inline constexpr Range kLavaRemovesScrap{86243, 1};                     // bool 86243: lava fields remove scrap
inline constexpr Range kDamageableListCount{31095, 1};                  // int 31095: entries in use -- objects with health (all teams, max 2048)
inline constexpr Range kDamageableListEntries{68176, 2048};             // handles 68176-70223: list entries, packed from the front

// ======== Team switchers ========
inline constexpr ListLayout kSwitchableList{{31130, 16}, 70240};        // ints 31130-31145 count, handles 70240-72287 entries: objects that team switchers may convert
inline constexpr ListRows kSwitchableHomeTeam{31146};                   // ints 31146-33193, per switchableList entry: team the object returns to
inline constexpr ListRows kSwitchableHealth{33194};                     // ints 33194-35241, per switchableList entry: health at the end of its last update
inline constexpr ListRows kSwitchableArmorClass{35242};                 // ints 35242-37289, per switchableList entry: armour class character
inline constexpr ListRows kSwitchableSwitched{86244};                   // bools 86244-88291, per switchableList entry: object is on the shooter's team now
inline constexpr ListRows kSwitchableSwitchBack{26720};                 // floats 26720-28767, per switchableList entry: updateCount at or after which it returns home

// ======== Roamers ========
inline constexpr ListLayout kRoamerList{{37306, 16}, 74336};            // ints 37306-37321 count, handles 74336-76383 entries: roaming units (filled by AddRoamer)
inline constexpr ListRows kRoamerWait{39370};                           // ints 39370-41417, per roamerList entry: period in frames of the wait test
inline constexpr ListRows kRoamerRoams{92388};                          // bools 92388-94435, per roamerList entry: unit chooses goals by itself
inline constexpr ListRows kRoamerGoal{76384};                           // handles 76384-78431, per roamerList entry: marker object built at the current goal
inline constexpr ListRows kRoamerGoalKind{37322};                       // ints 37322-39369, per roamerList entry: 0 own base, 1 scrap, 2 enemy base
inline constexpr ListRows kRoamerGoalRadius{28768};                     // floats 28768-30815, per roamerList entry: distance at which the unit counts as arrived
inline constexpr ListRows kRoamerMoving{88292};                         // bools 88292-90339, per roamerList entry: on its way to a goal (or waiting after one)
inline constexpr ListRows kRoamerWaiting{90340};                        // bools 90340-92387, per roamerList entry: waits after arriving

// ======== Towers ========
inline constexpr ListLayout kTowerList{{43530, 16}, 82528};             // ints 43530-43545 count, handles 82528-84575 entries: towers (label "towe")

// ======== Minelayers and patrols ========
inline constexpr ListLayout kMinelayerList{{41434, 16}, 80480};         // ints 41434-41449 count, handles 80480-82527 entries: computer minelayers (label "DLLMinelayer")
inline constexpr ListRows kMinelayerLaid{94436};                        // bools 94436-96483, per minelayerList entry: ordered to mine its route
inline constexpr ListRows kMinelayerSent{96484};                        // bools 96484-98531, per minelayerList entry: on its way to the route's start
inline constexpr ListRows kMinelayerRoute{41450};                       // ints 41450-43497, per minelayerList entry: route number chosen
inline constexpr ListLayout kPatrolShipList{{41418, 16}, 78432};        // ints 41418-41433 count, handles 78432-80479 entries: computer patrol ships (label "DLLPatrolship")
inline constexpr ListRows kPatrolShipPatrolling{98532};                 // bools 98532-100579, per patrolShipList entry: ship has been given its patrol

// ---- compile-time checks: extents and block bounds ----
constexpr int lastOf(Range r) { return r.first + r.count - 1; }
constexpr int lastOf(TeamStride s) { return s.first + s.stride * 15 + s.perTeam - 1; }
constexpr int lastOf(ListRows l) { return l.first + 128 * 15 + 127; }
constexpr int lastOf(SlotRows s) { return s.first + 1024 * 15 + 128 * (s.slots - 1) + 127; }
constexpr int lastEntryOf(ListLayout l) { return l.entriesFirst + 128 * 15 + 127; }

static_assert(lastOf(kPatrolShipPatrolling) == kBoolCount - 1);
static_assert(lastOf(kRoamerGoalRadius) == kFloatCount - 1);
static_assert(lastEntryOf(kTowerList) == kHandleCount - 1);
static_assert(lastOf(kTowerList.count) == kIntCount - 1);
// consecutive ranges of each block abut (the one unused stretch is bools 20627-20642)
static_assert(kSessionSetUp.first == 0);
static_assert(lastOf(kSessionSetUp) + 1 == kHelpersParked.first);
static_assert(lastOf(kHelpersParked) + 1 == kPoolsPlaced.first);
static_assert(lastOf(kPoolsPlaced) + 1 == kUndeployAnimated.first);
static_assert(lastOf(kUndeployAnimated) + 1 == kSatelliteAvailable.first);
static_assert(lastOf(kSatelliteAvailable) + 1 == kCommAnimated.first);
static_assert(lastOf(kCommAnimated) + 1 == kCommLoopPlaying.first);
static_assert(lastOf(kCommLoopPlaying) + 1 == kCommRequiresQX1Power.first);
static_assert(lastOf(kCommRequiresQX1Power) + 1 == kCommRequiresQX2Power.first);
static_assert(lastOf(kCommRequiresQX2Power) + 1 == kCommRequiresLungPower.first);
static_assert(lastOf(kCommRequiresLungPower) + 1 == kSatCraftIsPerson.first);
static_assert(lastOf(kSatCraftIsPerson) + 1 == kRestoreWeapons.first);
static_assert(lastOf(kRestoreWeapons) + 1 == kSatTerrainExpose.first);
static_assert(lastOf(kSatTerrainExpose) + 1 == kApcReturning.first);
static_assert(lastOf(kApcReturning) + 1 == kApcSkip.first);
static_assert(lastOf(kApcSkip) + 1 == kApcPilotLost.first);
static_assert(lastOf(kApcPilotLost) + 1 == kApcNoBarracks.first);
static_assert(lastOf(kApcNoBarracks) + 1 == kApcEmptyAnnounced.first);
static_assert(lastOf(kApcEmptyAnnounced) + 1 == kArmoryDistanceTaken.first);
static_assert(lastOf(kArmoryDistanceTaken) + 17 == kUseQX1Limits.first);  // gap: bools 20627-20642 unused
static_assert(lastOf(kUseQX1Limits) + 1 == kUseQX1Pilots.first);
static_assert(lastOf(kUseQX1Pilots) + 1 == kPilotsEverAvailable.first);
static_assert(lastOf(kPilotsEverAvailable) + 1 == kCommandPostAnimated.first);
static_assert(lastOf(kCommandPostAnimated) + 1 == kCommandPostLoopPlaying.first);
static_assert(lastOf(kCommandPostLoopPlaying) + 1 == kCommandPostRequiresQX1Power.first);
static_assert(lastOf(kCommandPostRequiresQX1Power) + 1 == kCommandPostRequiresQX2Power.first);
static_assert(lastOf(kCommandPostRequiresQX2Power) + 1 == kCommandPostRequiresLungPower.first);
static_assert(lastOf(kCommandPostRequiresLungPower) + 1 == kLaunchPadDisabled.first);
static_assert(lastOf(kLaunchPadDisabled) + 1 == kHasBarracks.first);
static_assert(lastOf(kHasBarracks) + 1 == kLaunchPadActive.first);
static_assert(lastOf(kLaunchPadActive) + 1 == kLaunchPadLanded.first);
static_assert(lastOf(kLaunchPadLanded) + 1 == kPortalAnimated.first);
static_assert(lastOf(kPortalAnimated) + 1 == kPortalLoopPlaying.first);
static_assert(lastOf(kPortalLoopPlaying) + 1 == kPortalRandomDestination.first);
static_assert(lastOf(kPortalRandomDestination) + 1 == kPortalRandomUsesChannels.first);
static_assert(lastOf(kPortalRandomUsesChannels) + 1 == kPortalCanEnter.first);
static_assert(lastOf(kPortalCanEnter) + 1 == kPortalCanExit.first);
static_assert(lastOf(kPortalCanExit) + 1 == kPortalRequiresQX1Power.first);
static_assert(lastOf(kPortalRequiresQX1Power) + 1 == kPortalRequiresQX2Power.first);
static_assert(lastOf(kPortalRequiresQX2Power) + 1 == kPortalRequiresLungPower.first);
static_assert(lastOf(kPortalRequiresLungPower) + 1 == kPortalExitForwardOnly.first);
static_assert(lastOf(kPortalExitForwardOnly) + 1 == kPortalShowChannel.first);
static_assert(lastOf(kPortalShowChannel) + 1 == kPortalShowingName.first);
static_assert(lastOf(kPortalShowingName) + 1 == kTeleportInTransit.first);
static_assert(lastOf(kTeleportInTransit) + 1 == kPortalPowered.first);
static_assert(lastOf(kPortalPowered) + 1 == kAttachedAttacking.first);
static_assert(lastOf(kAttachedAttacking) + 1 == kReplaceExplode.first);
static_assert(lastOf(kReplaceExplode) + 1 == kAirDeployAnimated.first);
static_assert(lastOf(kAirDeployAnimated) + 1 == kLavaRemovesScrap.first);
static_assert(lastOf(kLavaRemovesScrap) + 1 == kSwitchableSwitched.first);
static_assert(lastOf(kSwitchableSwitched) + 1 == kRoamerMoving.first);
static_assert(lastOf(kRoamerMoving) + 1 == kRoamerWaiting.first);
static_assert(lastOf(kRoamerWaiting) + 1 == kRoamerRoams.first);
static_assert(lastOf(kRoamerRoams) + 1 == kMinelayerLaid.first);
static_assert(lastOf(kMinelayerLaid) + 1 == kMinelayerSent.first);
static_assert(lastOf(kMinelayerSent) + 1 == kPatrolShipPatrolling.first);
static_assert(kUndeployTimer.first == 0);
static_assert(lastOf(kUndeployTimer) + 1 == kCommandPostCooldown.first);
static_assert(lastOf(kCommandPostCooldown) + 1 == kCommandPostRange.first);
static_assert(lastOf(kCommandPostRange) + 1 == kApcReloadCounter.first);
static_assert(lastOf(kApcReloadCounter) + 1 == kApcReloadTime.first);
static_assert(lastOf(kApcReloadTime) + 1 == kArmoryFirstDistance.first);
static_assert(lastOf(kArmoryFirstDistance) + 1 == kArmoryCurrentDistance.first);
static_assert(lastOf(kArmoryCurrentDistance) + 1 == kPilotUnitDistance.first);
static_assert(lastOf(kPilotUnitDistance) + 1 == kPilotCostDistance.first);
static_assert(lastOf(kPilotCostDistance) + 1 == kLaunchPadInterval.first);
static_assert(lastOf(kLaunchPadInterval) + 1 == kLaunchPadClock.first);
static_assert(lastOf(kLaunchPadClock) + 1 == kLaunchPadDownTime.first);
static_assert(lastOf(kLaunchPadDownTime) + 1 == kLaunchPadFlight.first);
static_assert(lastOf(kLaunchPadFlight) + 1 == kPortalTargetRange.first);
static_assert(lastOf(kPortalTargetRange) + 1 == kTeleportExitRange.first);
static_assert(lastOf(kTeleportExitRange) + 1 == kReplaceHeight.first);
static_assert(lastOf(kReplaceHeight) + 1 == kSwitchableSwitchBack.first);
static_assert(lastOf(kSwitchableSwitchBack) + 1 == kRoamerGoalRadius.first);
static_assert(kUndeploySlotObject.first == 0);
static_assert(lastOf(kUndeploySlotObject) + 1 == kUndeployBuilding.first);
static_assert(lastOf(kUndeployBuilding) + 1 == kScrapHoldObject.first);
static_assert(lastOf(kScrapHoldObject) + 1 == kRecycler.first);
static_assert(lastOf(kRecycler) + 1 == kFactory.first);
static_assert(lastOf(kFactory) + 1 == kArmory.first);
static_assert(lastOf(kArmory) + 1 == kConstructionRig.first);
static_assert(lastOf(kConstructionRig) + 1 == kTeamPlayer.first);
static_assert(lastOf(kTeamPlayer) + 1 == kLatestCommTower.first);
static_assert(lastOf(kLatestCommTower) + 1 == kSatPlayerCraft.first);
static_assert(lastOf(kSatPlayerCraft) + 1 == kSatObject.first);
static_assert(lastOf(kSatObject) + 1 == kCommTowerList.entriesFirst);
static_assert(lastEntryOf(kCommTowerList) + 1 == kSatViewOnMarker.first);
static_assert(lastOf(kSatViewOnMarker) + 1 == kSatViewOffMarker.first);
static_assert(lastOf(kSatViewOffMarker) + 1 == kSatViewLockMarker.first);
static_assert(lastOf(kSatViewLockMarker) + 1 == kApcList.entriesFirst);
static_assert(lastEntryOf(kApcList) + 1 == kBarracksList.entriesFirst);
static_assert(lastEntryOf(kBarracksList) + 1 == kApcTarget.first);
static_assert(lastOf(kApcTarget) + 1 == kLimitMarker.first);
static_assert(lastOf(kLimitMarker) + 1 == kProvideSource.first);
static_assert(lastOf(kProvideSource) + 1 == kRecyclePointList.entriesFirst);
static_assert(lastEntryOf(kRecyclePointList) + 1 == kRecyclerTap.first);
static_assert(lastOf(kRecyclerTap) + 1 == kFuryList.entriesFirst);
static_assert(lastEntryOf(kFuryList) + 1 == kCommandPostList.entriesFirst);
static_assert(lastEntryOf(kCommandPostList) + 1 == kCommandPostSensorTap.first);
static_assert(lastOf(kCommandPostSensorTap) + 1 == kCommandPostTap0.first);
static_assert(lastOf(kCommandPostTap0) + 1 == kPilotCostList.entriesFirst);
static_assert(lastEntryOf(kPilotCostList) + 1 == kPilotUnitList.entriesFirst);
static_assert(lastEntryOf(kPilotUnitList) + 1 == kPilotLimitMarker.first);
static_assert(lastOf(kPilotLimitMarker) + 1 == kLaunchPadList.entriesFirst);
static_assert(lastEntryOf(kLaunchPadList) + 1 == kLaunchPadTransport.first);
static_assert(lastOf(kLaunchPadTransport) + 1 == kPortalList.entriesFirst);
static_assert(lastEntryOf(kPortalList) + 1 == kTeleportableList.entriesFirst);
static_assert(lastEntryOf(kTeleportableList) + 1 == kPortalDestination.first);
static_assert(lastOf(kPortalDestination) + 1 == kTeleportExitPortal.first);
static_assert(lastOf(kTeleportExitPortal) + 1 == kPortalDestinationTap.first);
static_assert(lastOf(kPortalDestinationTap) + 1 == kPortalSwitchList.entriesFirst);
static_assert(lastEntryOf(kPortalSwitchList) + 1 == kScavengerList.entriesFirst);
static_assert(lastEntryOf(kScavengerList) + 1 == kPowerPlantList.entriesFirst);
static_assert(lastEntryOf(kPowerPlantList) + 1 == kAirList.entriesFirst);
static_assert(lastEntryOf(kAirList) + 1 == kScrapListEntries.first);
static_assert(lastOf(kScrapListEntries) + 1 == kAttachedParentList.entriesFirst);
static_assert(lastEntryOf(kAttachedParentList) + 1 == kAttachedChild.first);
static_assert(lastOf(kAttachedChild) + 1 == kDeleteOnLoadListEntries.first);
static_assert(lastOf(kDeleteOnLoadListEntries) + 1 == kReplaceOnDeathList.entriesFirst);
static_assert(lastEntryOf(kReplaceOnDeathList) + 1 == kDamageableListEntries.first);
static_assert(lastOf(kDamageableListEntries) + 1 == kArmoryLaunched.first);
static_assert(lastOf(kArmoryLaunched) + 1 == kSwitchableList.entriesFirst);
static_assert(lastEntryOf(kSwitchableList) + 1 == kBuildingList.entriesFirst);
static_assert(lastEntryOf(kBuildingList) + 1 == kRoamerList.entriesFirst);
static_assert(lastEntryOf(kRoamerList) + 1 == kRoamerGoal.first);
static_assert(lastOf(kRoamerGoal) + 1 == kPatrolShipList.entriesFirst);
static_assert(lastEntryOf(kPatrolShipList) + 1 == kMinelayerList.entriesFirst);
static_assert(lastEntryOf(kMinelayerList) + 1 == kTowerList.entriesFirst);
static_assert(kUpdateCount.first == 0);
static_assert(lastOf(kUpdateCount) + 1 == kUndeployCount.first);
static_assert(lastOf(kUndeployCount) + 1 == kSatState.first);
static_assert(lastOf(kSatState) + 1 == kSatTimer.first);
static_assert(lastOf(kSatTimer) + 1 == kCommTowerList.count.first);
static_assert(lastOf(kCommTowerList.count) + 1 == kCommTapCount.first);
static_assert(lastOf(kCommTapCount) + 1 == kCommandPostList.count.first);
static_assert(lastOf(kCommandPostList.count) + 1 == kCommandPostLastCount.first);
static_assert(lastOf(kCommandPostLastCount) + 1 == kCommandPostTapCount.first);
static_assert(lastOf(kCommandPostTapCount) + 1 == kArmoryState.first);
static_assert(lastOf(kArmoryState) + 1 == kApcList.count.first);
static_assert(lastOf(kApcList.count) + 1 == kBarracksList.count.first);
static_assert(lastOf(kBarracksList.count) + 1 == kMaxPilots.first);
static_assert(lastOf(kMaxPilots) + 1 == kCurrentPilots.first);
static_assert(lastOf(kCurrentPilots) + 1 == kPilotUnitList.count.first);
static_assert(lastOf(kPilotUnitList.count) + 1 == kPilotCostList.count.first);
static_assert(lastOf(kPilotCostList.count) + 1 == kPilotCostCommand.first);
static_assert(lastOf(kPilotCostCommand) + 1 == kRecyclePointList.count.first);
static_assert(lastOf(kRecyclePointList.count) + 1 == kLaunchPadList.count.first);
static_assert(lastOf(kLaunchPadList.count) + 1 == kLaunchPadPilotAmount.first);
static_assert(lastOf(kLaunchPadPilotAmount) + 1 == kLaunchPadScrapAmount.first);
static_assert(lastOf(kLaunchPadScrapAmount) + 1 == kBarracksCount.first);
static_assert(lastOf(kBarracksCount) + 1 == kFuryList.count.first);
static_assert(lastOf(kFuryList.count) + 1 == kPortalList.count.first);
static_assert(lastOf(kPortalList.count) + 1 == kTeleportableList.count.first);
static_assert(lastOf(kTeleportableList.count) + 1 == kPortalChannel.first);
static_assert(lastOf(kPortalChannel) + 1 == kPortalExitVelocity.first);
static_assert(lastOf(kPortalExitVelocity) + 1 == kPortalDestinationTeamFilter.first);
static_assert(lastOf(kPortalDestinationTeamFilter) + 1 == kPortalTeleportTeamFilter.first);
static_assert(lastOf(kPortalTeleportTeamFilter) + 1 == kPortalTeleportFilter.first);
static_assert(lastOf(kPortalTeleportFilter) + 1 == kPortalSwitchList.count.first);
static_assert(lastOf(kPortalSwitchList.count) + 1 == kPortalSwitchChannel.first);
static_assert(lastOf(kPortalSwitchChannel) + 1 == kPortalLungTapCount.first);
static_assert(lastOf(kPortalLungTapCount) + 1 == kScavengerList.count.first);
static_assert(lastOf(kScavengerList.count) + 1 == kScavengerLastScrap.first);
static_assert(lastOf(kScavengerLastScrap) + 1 == kScrapFactor.first);
static_assert(lastOf(kScrapFactor) + 1 == kPowerPlantList.count.first);
static_assert(lastOf(kPowerPlantList.count) + 1 == kAirList.count.first);
static_assert(lastOf(kAirList.count) + 1 == kScrapListCount.first);
static_assert(lastOf(kScrapListCount) + 1 == kObjectCount.first);
static_assert(lastOf(kObjectCount) + 1 == kAttachedParentList.count.first);
static_assert(lastOf(kAttachedParentList.count) + 1 == kDeleteOnLoadListCount.first);
static_assert(lastOf(kDeleteOnLoadListCount) + 1 == kReplaceOnDeathList.count.first);
static_assert(lastOf(kReplaceOnDeathList.count) + 1 == kReplaceTeam.first);
static_assert(lastOf(kReplaceTeam) + 1 == kLavaFieldCount.first);
static_assert(lastOf(kLavaFieldCount) + 1 == kDamageableListCount.first);
static_assert(lastOf(kDamageableListCount) + 1 == kLavaDamage.first);
static_assert(lastOf(kLavaDamage) + 1 == kLavaHeight.first);
static_assert(lastOf(kLavaHeight) + 1 == kPilotAmount.first);
static_assert(lastOf(kPilotAmount) + 1 == kPilotDelay.first);
static_assert(lastOf(kPilotDelay) + 1 == kSwitchableList.count.first);
static_assert(lastOf(kSwitchableList.count) + 1 == kSwitchableHomeTeam.first);
static_assert(lastOf(kSwitchableHomeTeam) + 1 == kSwitchableHealth.first);
static_assert(lastOf(kSwitchableHealth) + 1 == kSwitchableArmorClass.first);
static_assert(lastOf(kSwitchableArmorClass) + 1 == kBuildingList.count.first);
static_assert(lastOf(kBuildingList.count) + 1 == kRoamerList.count.first);
static_assert(lastOf(kRoamerList.count) + 1 == kRoamerGoalKind.first);
static_assert(lastOf(kRoamerGoalKind) + 1 == kRoamerWait.first);
static_assert(lastOf(kRoamerWait) + 1 == kPatrolShipList.count.first);
static_assert(lastOf(kPatrolShipList.count) + 1 == kMinelayerList.count.first);
static_assert(lastOf(kMinelayerList.count) + 1 == kMinelayerRoute.first);
static_assert(lastOf(kMinelayerRoute) + 1 == kMinelayerRouteCount.first);
static_assert(lastOf(kMinelayerRouteCount) + 1 == kPatrolRouteCount.first);
static_assert(lastOf(kPatrolRouteCount) + 1 == kTowerList.count.first);

// clang-format on
}  // namespace layout
