// The whole story played in the page with the mouse (walk.mjs): every state
// the engine reaches, and no other.
import { test } from 'node:test';
import { launch, openGame, click } from './browser.mjs';
import { walkStory } from './walk.mjs';

test('the page plays every state of the story, as the engine does', { timeout: 600_000 }, async () => {
    const browser = await launch();
    try {
        await walkStory(await openGame(browser), click);
    } finally {
        await browser.close();
    }
});
