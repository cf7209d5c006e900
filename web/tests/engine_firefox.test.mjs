// The page in Debian's Firefox ESR (Gecko), from file:// and from a loopback
// server, and the whole story walked on a phone with a finger
// (engine_checks.mjs).
import { engineChecks } from './engine_checks.mjs';

engineChecks('firefox', { walk: true });
