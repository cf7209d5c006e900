// The whole story played with a finger on a phone held upright (walk.mjs at
// 390 x 844, a touch screen): every state the engine reaches, and at each
// state and in each box what a phone player needs (phone.mjs).
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openGame, tap, phoneUpright } from './browser.mjs';
import { lookLikeAPhone } from './phone.mjs';
import { walkStory } from './walk.mjs';

test('a phone player plays every state with a finger, and can read and reach everything',
    { timeout: 900_000 }, async () => {
        const browser = await launch();
        try {
            const game = await openGame(browser, phoneUpright);
            // Pinch-zoom stays the player's.
            const viewport = await game.page.$eval('meta[name=viewport]', (m) => m.content);
            assert.doesNotMatch(viewport, /user-scalable\s*=\s*(no|0)|maximum-scale/);
            assert.equal(await game.page.evaluate(() => matchMedia('(pointer: coarse)').matches), true);
            await walkStory(game, tap, lookLikeAPhone(phoneUpright));
        } finally {
            await browser.close();
        }
    });
