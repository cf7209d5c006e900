// The page in Debian's WebKitGTK (WebKit, the engine of Safari), from
// file:// and from a loopback server, and the whole story walked at a
// phone's size (engine_checks.mjs). WebKitWebDriver makes no touches: its
// phone is a window narrower than the game's (the phone layout) and a mouse.
import { engineChecks } from './engine_checks.mjs';

engineChecks('webkit', { walk: true });
