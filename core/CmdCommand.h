#pragma once
// Recipient kinds and command numbers of the command records that pass between the
// user-interface thread and the engine thread. Both are plain numbers of one vocabulary shared
// with the framework's other editions; the names serve the command traces of the log only.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

using TCmdRecepient = std::uint32_t;
using TCmdCommand = std::uint32_t;

// Recipient kinds, named as in the trace texts.
namespace rcp {
inline constexpr TCmdRecepient ColourManager = 0;
inline constexpr TCmdRecepient ColourLibrary = 1;
inline constexpr TCmdRecepient Colour = 2;
inline constexpr TCmdRecepient PersManager = 3;
inline constexpr TCmdRecepient PersManufacturer = 4;
inline constexpr TCmdRecepient FileBrowser = 5;
inline constexpr TCmdRecepient PersModel = 6;
inline constexpr TCmdRecepient PersMode = 7;
inline constexpr TCmdRecepient PersModelWheel = 8;
inline constexpr TCmdRecepient PersModelSlot = 9;
inline constexpr TCmdRecepient PersModeWheel = 10;
inline constexpr TCmdRecepient PersModeSlot = 11;
inline constexpr TCmdRecepient PersModelSub = 12;
inline constexpr TCmdRecepient PersModelSubWheel = 13;
inline constexpr TCmdRecepient PersModelSubSlot = 14;
inline constexpr TCmdRecepient PersChange = 15;
inline constexpr TCmdRecepient PersModeSub = 16;
inline constexpr TCmdRecepient PersModeSubWheel = 17;
inline constexpr TCmdRecepient PersModeSubSlot = 18;
inline constexpr TCmdRecepient FixtureManager = 19;
inline constexpr TCmdRecepient Fixture = 20;
inline constexpr TCmdRecepient FixtureSub = 21;
inline constexpr TCmdRecepient PersModelRange = 22;
inline constexpr TCmdRecepient PersModeRange = 23;
inline constexpr TCmdRecepient PersModelSubRange = 24;
inline constexpr TCmdRecepient PersModeSubRange = 25;
inline constexpr TCmdRecepient PersModelSlotRange = 26;
inline constexpr TCmdRecepient PersModeSlotRange = 27;
inline constexpr TCmdRecepient PersModelSubSlotRange = 28;
inline constexpr TCmdRecepient PersModeSubSlotRange = 29;
inline constexpr TCmdRecepient PersModelSlotColour = 30;
inline constexpr TCmdRecepient PersModeSlotColour = 31;
inline constexpr TCmdRecepient PersModelSubSlotColour = 32;
inline constexpr TCmdRecepient PersModeSubSlotColour = 33;
inline constexpr TCmdRecepient BootManager = 34;
inline constexpr TCmdRecepient BootItem = 35;
inline constexpr TCmdRecepient FileManager = 36;
inline constexpr TCmdRecepient File = 37;
inline constexpr TCmdRecepient CommandLine = 38;
inline constexpr TCmdRecepient UniverseManager = 39;
inline constexpr TCmdRecepient Universe = 40;
inline constexpr TCmdRecepient GroupManager = 41;
inline constexpr TCmdRecepient Group = 42;
inline constexpr TCmdRecepient GroupMember = 43;
inline constexpr TCmdRecepient DeviceManager = 44;
inline constexpr TCmdRecepient Device = 45;
inline constexpr TCmdRecepient CueManager = 46;
inline constexpr TCmdRecepient CueList = 47;
inline constexpr TCmdRecepient Cue = 48;
inline constexpr TCmdRecepient CueTarget = 49;
inline constexpr TCmdRecepient CueStream = 50;
inline constexpr TCmdRecepient CueChange = 51;
inline constexpr TCmdRecepient CueListGlobal = 52;
inline constexpr TCmdRecepient CueGlobal = 53;
inline constexpr TCmdRecepient CueTargetGlobal = 54;
inline constexpr TCmdRecepient CueStreamGlobal = 55;
inline constexpr TCmdRecepient CueChangeGlobal = 56;
inline constexpr TCmdRecepient Programmer = 57;
inline constexpr TCmdRecepient ProgrammerStream = 58;
inline constexpr TCmdRecepient ProgrammerChange = 59;
inline constexpr TCmdRecepient PlaybackManager = 60;
inline constexpr TCmdRecepient PlaybackBankFader = 61;
inline constexpr TCmdRecepient PlaybackBankButton = 62;
inline constexpr TCmdRecepient Options = 63;
inline constexpr TCmdRecepient PlaybackFader = 64;
inline constexpr TCmdRecepient PlaybackButton = 65;
inline constexpr TCmdRecepient PlaybackGlobal = 66;
inline constexpr TCmdRecepient MidiManager = 67;
inline constexpr TCmdRecepient MidiInput = 69;
inline constexpr TCmdRecepient MidiOutput = 70;
inline constexpr TCmdRecepient MidiMap = 71;
inline constexpr TCmdRecepient Engine = 72;
inline constexpr TCmdRecepient SelectionFixture = 73;
inline constexpr TCmdRecepient SelectionFixtureItem = 74;
inline constexpr TCmdRecepient SyncClient = 75;
inline constexpr TCmdRecepient SyncChange = 76;
inline constexpr TCmdRecepient StackListManager = 78;
inline constexpr TCmdRecepient StackList = 79;
inline constexpr TCmdRecepient Stack = 80;
inline constexpr TCmdRecepient StackItem = 81;
inline constexpr TCmdRecepient ClientManager = 82;
inline constexpr TCmdRecepient Client = 83;
inline constexpr TCmdRecepient ScanManager = 84;
inline constexpr TCmdRecepient Scan = 85;
inline constexpr TCmdRecepient Communicator = 86;
inline constexpr TCmdRecepient SlaveManager = 87;
inline constexpr TCmdRecepient Slave = 88;
inline constexpr TCmdRecepient Master = 89;
inline constexpr TCmdRecepient PodManager = 90;
inline constexpr TCmdRecepient Pod = 91;
inline constexpr TCmdRecepient UploadManager = 92;
inline constexpr TCmdRecepient CoreManager = 93;
inline constexpr TCmdRecepient Core = 94;
inline constexpr TCmdRecepient FirmwareManager = 95;
inline constexpr TCmdRecepient Firmware = 96;
inline constexpr TCmdRecepient PersonManager = 97;
inline constexpr TCmdRecepient Person = 98;
inline constexpr TCmdRecepient BackupManager = 111;
inline constexpr TCmdRecepient Backup = 112;
inline constexpr TCmdRecepient DashboardProgrammer = 113;
inline constexpr TCmdRecepient DashboardDisplay = 115;
inline constexpr TCmdRecepient DashboardMaster = 116;
inline constexpr TCmdRecepient DashboardGroup = 117;
inline constexpr TCmdRecepient DashboardPalette = 118;
inline constexpr TCmdRecepient DashboardSelection = 119;
inline constexpr TCmdRecepient DashboardFixture = 120;
inline constexpr TCmdRecepient DashboardBankFader = 121;
inline constexpr TCmdRecepient DashboardBankButton = 122;
inline constexpr TCmdRecepient DashboardPlaybackFader = 123;
inline constexpr TCmdRecepient DashboardPlaybackButton = 124;
inline constexpr TCmdRecepient DashboardTempo = 125;
inline constexpr TCmdRecepient DashboardCommand = 126;
inline constexpr TCmdRecepient ActionManager = 128;
inline constexpr TCmdRecepient Actionlist = 129;
inline constexpr TCmdRecepient Action = 130;
inline constexpr TCmdRecepient ActionTask = 131;
inline constexpr TCmdRecepient Matrix = 134;
inline constexpr TCmdRecepient MatrixMember = 135;
inline constexpr TCmdRecepient MatrixLayer = 136;
inline constexpr TCmdRecepient PatternManager = 137;
inline constexpr TCmdRecepient PatternPage = 138;
inline constexpr TCmdRecepient Pattern = 139;
inline constexpr TCmdRecepient PatternParameter = 140;
inline constexpr TCmdRecepient PaletteManager = 141;
inline constexpr TCmdRecepient Palette = 142;
inline constexpr TCmdRecepient SelectionPalette = 145;
inline constexpr TCmdRecepient CueActionTask = 148;
inline constexpr TCmdRecepient TimecodeManager = 151;
inline constexpr TCmdRecepient Timecode = 152;
inline constexpr TCmdRecepient UdpManager = 158;
inline constexpr TCmdRecepient OscManager = 159;
// The recipient of a record that names none.
inline constexpr TCmdRecepient NoRecepient = 185;
}  // namespace rcp

// Commands, named as in the trace texts.
namespace cmd {
inline constexpr TCmdCommand Notify = 0;
inline constexpr TCmdCommand GetCount = 1;
inline constexpr TCmdCommand GetCountInput = 2;
inline constexpr TCmdCommand GetCountOutput = 3;
inline constexpr TCmdCommand GetCountMap = 4;
inline constexpr TCmdCommand ccGetCountChange = 5;
inline constexpr TCmdCommand GetCountWheel = 8;
inline constexpr TCmdCommand GetCountMode = 9;
inline constexpr TCmdCommand GetCountGlobal = 10;
inline constexpr TCmdCommand GetCountSub = 11;
inline constexpr TCmdCommand Clear = 12;
inline constexpr TCmdCommand Load = 13;
inline constexpr TCmdCommand Reload = 14;
inline constexpr TCmdCommand GetLabel = 15;
inline constexpr TCmdCommand SetLabel = 16;
inline constexpr TCmdCommand SetNextFreeLabel = 17;
inline constexpr TCmdCommand Add = 20;
inline constexpr TCmdCommand AddSub = 23;
inline constexpr TCmdCommand ccRemoveSub = 24;
inline constexpr TCmdCommand AddAndStore = 27;
inline constexpr TCmdCommand Remove = 28;
inline constexpr TCmdCommand GetManufacturer = 29;
inline constexpr TCmdCommand GetModel = 30;
inline constexpr TCmdCommand GetMode = 31;
inline constexpr TCmdCommand ccSetMode = 32;
inline constexpr TCmdCommand GetSub = 33;
inline constexpr TCmdCommand ccAddWheel = 34;
inline constexpr TCmdCommand ccRemoveWheel = 35;
inline constexpr TCmdCommand ccGetReleaseTime = 36;
inline constexpr TCmdCommand ccSetReleaseTime = 37;
inline constexpr TCmdCommand ccAddMode = 38;
inline constexpr TCmdCommand ccRemoveMode = 39;
inline constexpr TCmdCommand Increment = 40;
inline constexpr TCmdCommand SetFilename = 41;
inline constexpr TCmdCommand Click = 42;
inline constexpr TCmdCommand DblClick = 43;
inline constexpr TCmdCommand Refresh = 44;
inline constexpr TCmdCommand SaveAs = 45;
inline constexpr TCmdCommand New = 46;
inline constexpr TCmdCommand SetUser = 49;
inline constexpr TCmdCommand GetAddress = 50;
inline constexpr TCmdCommand SetAddress = 51;
inline constexpr TCmdCommand SetNextFreeAddress = 52;
inline constexpr TCmdCommand GetColour = 53;
inline constexpr TCmdCommand SetColour = 54;
inline constexpr TCmdCommand Move = 55;
inline constexpr TCmdCommand ccMoveRange = 56;
inline constexpr TCmdCommand ccMoveSlot = 57;
inline constexpr TCmdCommand GetAttribute = 58;
inline constexpr TCmdCommand ccMoveWheel = 59;
inline constexpr TCmdCommand SetAttribute = 61;
inline constexpr TCmdCommand GetState = 62;
inline constexpr TCmdCommand GetClass = 64;
inline constexpr TCmdCommand ccSetClass = 65;
inline constexpr TCmdCommand GetSupportedAttribute = 66;
inline constexpr TCmdCommand GetSpeed = 67;
inline constexpr TCmdCommand SetSpeed = 68;
inline constexpr TCmdCommand GetPhase = 69;
inline constexpr TCmdCommand SetPhase = 70;
inline constexpr TCmdCommand GetAttack = 71;
inline constexpr TCmdCommand SetAttack = 72;
inline constexpr TCmdCommand Copy = 73;
inline constexpr TCmdCommand GetCondition = 74;
inline constexpr TCmdCommand SetCondition = 75;
inline constexpr TCmdCommand GetPosition = 76;
inline constexpr TCmdCommand ccSetPosition = 77;
inline constexpr TCmdCommand GetWait = 78;
inline constexpr TCmdCommand SetWait = 79;
inline constexpr TCmdCommand GetDelay = 80;
inline constexpr TCmdCommand SetDelay = 81;
inline constexpr TCmdCommand GetFadeIn = 82;
inline constexpr TCmdCommand SetFadeIn = 83;
inline constexpr TCmdCommand GetFadeOut = 84;
inline constexpr TCmdCommand SetFadeOut = 85;
inline constexpr TCmdCommand ccGetPart = 86;
inline constexpr TCmdCommand ccGetValidSubnet = 89;
inline constexpr TCmdCommand ccAddSlot = 93;
inline constexpr TCmdCommand ccRemoveSlot = 94;
inline constexpr TCmdCommand ccAddRange = 97;
inline constexpr TCmdCommand ccRemoveRange = 98;
inline constexpr TCmdCommand ccAddColour = 99;
inline constexpr TCmdCommand ccRemoveColour = 100;
inline constexpr TCmdCommand ccAutoCreateClass = 103;
inline constexpr TCmdCommand ccAutoCreateModel = 104;
inline constexpr TCmdCommand ccClearSubs = 105;
inline constexpr TCmdCommand ccGetCountRange = 107;
inline constexpr TCmdCommand ccGetCountSlot = 108;
inline constexpr TCmdCommand ccGetAngle = 109;
inline constexpr TCmdCommand ccSetAngle = 110;
inline constexpr TCmdCommand ccGetAlias = 111;
inline constexpr TCmdCommand ccSetAlias = 112;
inline constexpr TCmdCommand GetBpm = 113;
inline constexpr TCmdCommand ccGetBreak = 114;
inline constexpr TCmdCommand ccSetBreak = 115;
inline constexpr TCmdCommand ccSetBpm = 116;
inline constexpr TCmdCommand ccGetInitialInfo = 117;
inline constexpr TCmdCommand ccFlip = 118;
inline constexpr TCmdCommand GetCountTarget = 120;
inline constexpr TCmdCommand ClearTarget = 121;
inline constexpr TCmdCommand AddTarget = 122;
inline constexpr TCmdCommand RemoveTarget = 123;
inline constexpr TCmdCommand ccGetBootReady = 124;
inline constexpr TCmdCommand GetCountAttribute = 125;
inline constexpr TCmdCommand AddAttribute = 126;
inline constexpr TCmdCommand RemoveAttribute = 127;
inline constexpr TCmdCommand GetArgument = 128;
inline constexpr TCmdCommand ccSetArgument = 129;
inline constexpr TCmdCommand GetValue = 130;
inline constexpr TCmdCommand SetValue = 131;
inline constexpr TCmdCommand GetFixture = 132;
inline constexpr TCmdCommand GetChannelIn = 133;
inline constexpr TCmdCommand GetChannelOut = 134;
inline constexpr TCmdCommand GetFunction = 135;
inline constexpr TCmdCommand SetFunction = 136;
inline constexpr TCmdCommand GetLevel = 137;
inline constexpr TCmdCommand SetLevel = 138;
inline constexpr TCmdCommand ccGetGobo = 139;
inline constexpr TCmdCommand ccSetGobo = 140;
inline constexpr TCmdCommand ccGetFacet = 141;
inline constexpr TCmdCommand ccSetFacet = 142;
inline constexpr TCmdCommand ccGetIntensity = 147;
inline constexpr TCmdCommand ccSetIntensity = 148;
inline constexpr TCmdCommand ccRelease = 154;
inline constexpr TCmdCommand ccJump = 155;
inline constexpr TCmdCommand ccStop = 156;
inline constexpr TCmdCommand Call = 157;
inline constexpr TCmdCommand Store = 158;
inline constexpr TCmdCommand ccAddChange = 159;
inline constexpr TCmdCommand ccSetButton = 161;
inline constexpr TCmdCommand GetUser = 162;
inline constexpr TCmdCommand ccGetNotes = 163;
inline constexpr TCmdCommand ReleaseAll = 165;
inline constexpr TCmdCommand GetReceiving = 166;
inline constexpr TCmdCommand GetRecordAvailable = 167;
inline constexpr TCmdCommand ccSetRecordAvailable = 168;
inline constexpr TCmdCommand ccGetLoadAvailable = 169;
inline constexpr TCmdCommand ccSetLoadAvailable = 170;
inline constexpr TCmdCommand GetDeleteAvailable = 171;
inline constexpr TCmdCommand GetOemCode = 172;
inline constexpr TCmdCommand All = 174;
inline constexpr TCmdCommand AllFixtures = 175;
inline constexpr TCmdCommand AllSubs = 176;
inline constexpr TCmdCommand Previous = 177;
inline constexpr TCmdCommand Next = 178;
inline constexpr TCmdCommand Set = 181;
inline constexpr TCmdCommand ccSetSubs = 182;
inline constexpr TCmdCommand Toggle = 184;
inline constexpr TCmdCommand GetActive = 185;
inline constexpr TCmdCommand ccGetIndex = 186;
inline constexpr TCmdCommand ccGenerate = 187;
inline constexpr TCmdCommand ccGetReleaseAvailable = 188;
inline constexpr TCmdCommand ccSetRelease = 189;
inline constexpr TCmdCommand ccGetStackAvailable = 190;
inline constexpr TCmdCommand ccSetStack = 191;
inline constexpr TCmdCommand ccGetLoop = 192;
inline constexpr TCmdCommand ccSetLoop = 193;
inline constexpr TCmdCommand ccGetChase = 194;
inline constexpr TCmdCommand ccSetChase = 195;
inline constexpr TCmdCommand ccGetTempoDivider = 196;
inline constexpr TCmdCommand ccSetTempoDivider = 197;
inline constexpr TCmdCommand ccGetDate = 198;
inline constexpr TCmdCommand ccGetSize = 200;
inline constexpr TCmdCommand ccGetDirectory = 205;
inline constexpr TCmdCommand ccGetConnection = 209;
inline constexpr TCmdCommand ccSetConnection = 210;
inline constexpr TCmdCommand ccGetEnableKeyboard = 212;
inline constexpr TCmdCommand ccGetCheckUpdates = 213;
inline constexpr TCmdCommand ccGetLanguage = 214;
inline constexpr TCmdCommand ccSetEnableKeyboard = 217;
inline constexpr TCmdCommand ccSetCheckUpdates = 218;
inline constexpr TCmdCommand ccSetLanguage = 219;
inline constexpr TCmdCommand ccGetCheckData = 232;
inline constexpr TCmdCommand ccSetCheckData = 233;
inline constexpr TCmdCommand ccGetLastCheckData = 234;
inline constexpr TCmdCommand ccSetLastCheckData = 235;
inline constexpr TCmdCommand ccGetEnableArtNet = 236;
inline constexpr TCmdCommand ccSetEnableArtNet = 237;
inline constexpr TCmdCommand ccGetTabPlay = 238;
inline constexpr TCmdCommand ccSetTabPlay = 239;
inline constexpr TCmdCommand ccGetType = 240;
inline constexpr TCmdCommand ccGetOffsetType = 242;
inline constexpr TCmdCommand ccGetEnableWebServer = 243;
inline constexpr TCmdCommand ccSetEnableWebServer = 244;
inline constexpr TCmdCommand ccGetWebServerPort = 245;
inline constexpr TCmdCommand ccSetWebServerPort = 246;
inline constexpr TCmdCommand ccGetTabColour = 247;
inline constexpr TCmdCommand ccSetTabColour = 248;
inline constexpr TCmdCommand ccGetTabOptions = 249;
inline constexpr TCmdCommand ccSetTabOptions = 250;
inline constexpr TCmdCommand ccAddShape = 251;
inline constexpr TCmdCommand ccGetShape = 252;
inline constexpr TCmdCommand ccSetShape = 253;
inline constexpr TCmdCommand ccAddShapeSpeed = 254;
inline constexpr TCmdCommand ccGetPath = 255;
inline constexpr TCmdCommand ccGetSelection = 256;
inline constexpr TCmdCommand ccSetSelection = 257;
inline constexpr TCmdCommand ccClickSelection = 258;
inline constexpr TCmdCommand ccBeepSuccess = 259;
inline constexpr TCmdCommand ccBeepFailure = 260;
inline constexpr TCmdCommand ccBeepPositive = 261;
inline constexpr TCmdCommand ccBeepNegative = 262;
inline constexpr TCmdCommand ccSetReload = 263;
inline constexpr TCmdCommand ccGetMin = 270;
inline constexpr TCmdCommand ccSetMin = 271;
inline constexpr TCmdCommand ccGetMax = 272;
inline constexpr TCmdCommand ccSetMax = 273;
inline constexpr TCmdCommand ccGetMinMax = 274;
inline constexpr TCmdCommand ccSetMinMax = 275;
inline constexpr TCmdCommand ccGetOffset = 276;
inline constexpr TCmdCommand ccSetOffset = 277;
inline constexpr TCmdCommand ccGetVersionPcb = 280;
inline constexpr TCmdCommand ccGetIndicate = 282;
inline constexpr TCmdCommand ccGetInvertPan = 288;
inline constexpr TCmdCommand ccGetInvertTilt = 290;
inline constexpr TCmdCommand ccGetSwapPanTilt = 292;
inline constexpr TCmdCommand ccGetAction = 339;
inline constexpr TCmdCommand ccGetStatus = 343;
inline constexpr TCmdCommand ccRemoveFixture = 346;
inline constexpr TCmdCommand ccGetModified = 348;
inline constexpr TCmdCommand ccDigest = 352;
inline constexpr TCmdCommand ccCloseConnection = 353;
inline constexpr TCmdCommand ccSubscribe = 354;
inline constexpr TCmdCommand ccHello = 355;
inline constexpr TCmdCommand ccGetVersion = 357;
inline constexpr TCmdCommand ccSetVersion = 358;
inline constexpr TCmdCommand ccGetOperatingSystem = 359;
inline constexpr TCmdCommand ccSetOperatingSystem = 360;
inline constexpr TCmdCommand ccGetIdentity = 361;
inline constexpr TCmdCommand ccSetIdentity = 362;
inline constexpr TCmdCommand ccGetApplication = 363;
inline constexpr TCmdCommand ccSetApplication = 364;
inline constexpr TCmdCommand ccSetVersionPcb = 365;
inline constexpr TCmdCommand ccDisconnect = 366;
inline constexpr TCmdCommand ccBlink = 367;
inline constexpr TCmdCommand ccGetConnected = 368;
inline constexpr TCmdCommand ccGetSyncLevel = 369;
inline constexpr TCmdCommand ccReset = 370;
inline constexpr TCmdCommand ccGetMaster = 371;
inline constexpr TCmdCommand ccSetMaster = 372;
inline constexpr TCmdCommand ccMyControl = 373;
inline constexpr TCmdCommand ccYourControl = 374;
inline constexpr TCmdCommand ccGetSlave = 375;
inline constexpr TCmdCommand ccGetTime = 376;
inline constexpr TCmdCommand ccSetTime = 377;
inline constexpr TCmdCommand ccGetDateTime = 378;
inline constexpr TCmdCommand ccGetRotating = 379;
inline constexpr TCmdCommand ccGetMatrix = 380;
inline constexpr TCmdCommand ccGetMatrixMapping = 381;
inline constexpr TCmdCommand ccGetMatrixWidth = 383;
inline constexpr TCmdCommand ccGetPersonality = 385;
inline constexpr TCmdCommand ccGetIp = 399;
inline constexpr TCmdCommand ccSetIp = 400;
inline constexpr TCmdCommand ccGetSubnet = 401;
inline constexpr TCmdCommand ccSetSubnet = 402;
inline constexpr TCmdCommand ccGetEnabled = 502;
inline constexpr TCmdCommand ccGetSource = 505;
inline constexpr TCmdCommand ccGetImage = 533;
inline constexpr TCmdCommand GetInput = 534;
inline constexpr TCmdCommand SetInput = 535;
inline constexpr TCmdCommand GetOutput = 536;
inline constexpr TCmdCommand SetOutput = 537;
inline constexpr TCmdCommand GetMap = 538;
inline constexpr TCmdCommand SetMap = 539;
inline constexpr TCmdCommand ccGetAudioOutEnabled = 605;
inline constexpr TCmdCommand ccSetAudioOutEnabled = 606;
inline constexpr TCmdCommand ccGetAudioInEnabled = 607;
inline constexpr TCmdCommand ccSetAudioInEnabled = 608;
inline constexpr TCmdCommand ccGetAudioInDevice = 609;
inline constexpr TCmdCommand ccSetAudioInDevice = 610;

// Commands of this edition that the trace names do not cover (they trace as "Unknown").
inline constexpr TCmdCommand ccMoveMode = 60;
inline constexpr TCmdCommand ccClearSlots = 95;
inline constexpr TCmdCommand ccClearRanges = 96;
inline constexpr TCmdCommand ccSplitColour = 101;
inline constexpr TCmdCommand ccRemoveChange = 160;
inline constexpr TCmdCommand ccSetNotes = 164;
inline constexpr TCmdCommand ccSetDate = 199;
inline constexpr TCmdCommand ccGetUserName = 226;
inline constexpr TCmdCommand ccSetUserName = 227;
inline constexpr TCmdCommand ccGetValid = 265;
inline constexpr TCmdCommand ccGetError = 310;
inline constexpr TCmdCommand ccGetScreenSize = 313;
inline constexpr TCmdCommand ccSetScreenSize = 314;
inline constexpr TCmdCommand ccGetLastCheckUpdate = 333;
inline constexpr TCmdCommand ccSetLastCheckUpdate = 337;
inline constexpr TCmdCommand ccGetCatagory = 338;
inline constexpr TCmdCommand ccGetCheck = 340;
inline constexpr TCmdCommand ccGetRevision = 342;
inline constexpr TCmdCommand ccSave = 347;
inline constexpr TCmdCommand ccSetMatrixMapping = 382;
inline constexpr TCmdCommand ccSetMatrixWidth = 384;
inline constexpr TCmdCommand ccUpload = 390;
inline constexpr TCmdCommand ccGetProgress = 391;
inline constexpr TCmdCommand ccCancelUpload = 394;
inline constexpr TCmdCommand ccSetOffsetAllSlots = 395;
inline constexpr TCmdCommand ccSetOffsetAllRanges = 396;
inline constexpr TCmdCommand ccSetLoaded = 469;
inline constexpr TCmdCommand ccGetImportFilter = 572;
inline constexpr TCmdCommand ccSetFilter = 573;
inline constexpr TCmdCommand ccImport = 575;
inline constexpr TCmdCommand ccExportRafinUser = 576;
inline constexpr TCmdCommand ccGetReadOnly = 625;
// The undo of a removal that kept what it removed on the engine thread (a Remove whose argument 2
// is a stash key): brings the object kept under the key in argument 1 back at the place the
// record's index names. The key names nothing once restored or forgotten.
inline constexpr TCmdCommand ccRestoreStashed = 628;
// To the library: the object kept under the key in argument 1 is dropped, as no undo can bring it
// back any more.
inline constexpr TCmdCommand ccForgetStashed = 629;
// To a model: what the library browser shows of it, for a mirror that holds its own values without
// its content. Answered with one record per fact, argument 1 naming it (summary::...), argument 2
// its value.
inline constexpr TCmdCommand ccGetSummary = 630;
// To a model: its whole content in one answer, argument 1 holding the records of core/ContentRecords.h
// (argument 2 comes back as it was asked, naming the request to the asker).
inline constexpr TCmdCommand ccGetContent = 631;
// From the library, unasked: the outcome of the factory export written at the start ("-export"),
// argument 1 whether it was written, argument 2 why not.
inline constexpr TCmdCommand ccExportRafinFactory = 632;
// From the engine root: memory ran out for a record of the request batches numbered argument 1 to
// argument 2 (both 0: for the engine's own work), whose later records but their counts were not
// carried out; the proxy root refuses the step among them whole.
inline constexpr TCmdCommand ccOutOfMemory = 633;
// From the engine root, as it stops a request batch at a record its files refused or memory ran out for
// (before the ccOutOfMemory that follows the latter): the request batch numbered argument 1 carried
// out only its first argument-2 records, and none after them but their counts.
inline constexpr TCmdCommand ccStoppedAt = 634;
// To the library: the undo of the removal that kept a manufacturer aside under the key in argument 1
// was asked for; should it never bring it back, its unsaved edits are kept at the quit, or when the
// key is forgotten. Carried out even after a refused record of its batch: it changes nothing shown.
inline constexpr TCmdCommand ccUndoAsked = 635;

// The command of a record that names none.
inline constexpr TCmdCommand NoCommand = 397;

// Whether a command asks for the length of one of the library's lists, which the mirrors place what
// they sent by.
constexpr bool IsCount(TCmdCommand command) {
  return command == GetCount || command == GetCountMode || command == GetCountSub || command == GetCountWheel ||
         command == ccGetCountRange || command == ccGetCountSlot || command == ccGetCountChange;
}
}  // namespace cmd

// The facts of a model's summary (cmd::ccGetSummary).
namespace summary {
// The class its content gives, whatever is forced.
inline constexpr unsigned ClassAuto = 0;
// The smallest and the largest channel count over its modes, as the screens count them (at least 1).
inline constexpr unsigned ChannelsMin = 1;
inline constexpr unsigned ChannelsMax = 2;
// Its model-level subs.
inline constexpr unsigned Subs = 3;
}  // namespace summary

namespace rcp {
// The personality library's recipients: its manager and everything below it (manufacturers,
// models, modes, subs, parts, slots, change-log entries, ranges and slot colours).
constexpr bool InPersonalityTree(TCmdRecepient recepient) {
  return recepient == PersManager || recepient == PersManufacturer ||
         (recepient >= PersModel && recepient <= PersModeSubSlot) ||
         (recepient >= PersModelRange && recepient <= PersModeSubSlotColour);
}
}  // namespace rcp

// The trace name of a recipient or command; "Unknown" for every number without one.
std::string CmdRecepientToString(TCmdRecepient recepient);
std::string CmdCommandToString(TCmdCommand command);

// The number whose trace name is exactly `name` (case-sensitive); none for any other text,
// "Unknown" included.
std::optional<TCmdRecepient> StringToCmdRecepient(std::string_view name);
std::optional<TCmdCommand> StringToCmdCommand(std::string_view name);
