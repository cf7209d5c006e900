// The page in Debian's chromium (Blink), from file:// and from a loopback
// server (engine_checks.mjs); its walks are story_walk and phone_walk.
import { engineChecks } from './engine_checks.mjs';

engineChecks('chromium');
