// What follows a click in the page, on a clock the test moves: the new story
// read out before the focus moves, the pressed button kept a moment, the box
// beside the page before the page goes inert and after it closes; a key
// pressed inside each wait ends it at once; and a box opened while the focus
// still waits to move (a screen reader's press sends no key) gives the focus
// back to the new top choice, as the desktop window would: never to a button
// that has gone, nor to nothing.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { launch, openGame, reference, testClock } from './browser.mjs';

let browser;
before(async () => { browser = await launch(); });
after(() => browser?.close());

const topAfter = (road) => reference.states.find((s) => JSON.stringify(s.road) === JSON.stringify(road)).visible[0];

// A page whose start-up follow-up is over, on the test's clock.
async function openSettled() {
    const game = await openGame(browser, undefined, testClock);
    await game.page.waitForFunction(() => quellmarkPage.started);
    await advance(game.page, 10_000);
    return game;
}
// The first node of an accessibility tree that `test` picks.
function findNode(node, test) {
    if (!node || test(node))
        return node;
    for (const child of node.children ?? []) {
        const found = findNode(child, test);
        if (found)
            return found;
    }
    return null;
}
const advance = (page, ms) => page.evaluate((by) => quellmarkTestClock.advance(by), ms);
const now = (page) => page.evaluate(() => ({
    state: quellmarkPage.followUp,
    focus: document.activeElement?.id || document.activeElement?.tagName,
    leaving: [...document.querySelectorAll('.leaving')].map((b) => b.id),
    inert: document.getElementById('Memo1').inert,
    boxOpen: document.getElementById('message').open,
    closing: document.getElementById('message').classList.contains('closing'),
}));

test('each wait runs out in its time, one state after another', async () => {
    const { page, problems } = await openSettled();
    // A dead end's box: beside the page, then the page inert; closed, kept
    // a moment, then gone.
    await page.focus('#Button1');
    await page.keyboard.press('Enter');
    assert.deepEqual(await now(page), { state: 'boxOpening', focus: 'message-ok', leaving: [], inert: false,
                                        boxOpen: true, closing: false });
    // A screen reader is told at once that the box is modal.
    assert.equal(findNode(await page.accessibility.snapshot(), (node) => node.role === 'dialog')?.modal, true);
    await advance(page, 999);
    assert.equal((await now(page)).inert, false);
    await advance(page, 1);
    assert.deepEqual(await now(page), { state: 'boxOpen', focus: 'message-ok', leaving: [], inert: true,
                                        boxOpen: true, closing: false });
    await page.keyboard.press('Escape');
    assert.deepEqual(await now(page), { state: 'boxClosing', focus: 'Button1', leaving: [], inert: false,
                                        boxOpen: false, closing: true });
    await advance(page, 1000);
    assert.deepEqual(await now(page), { state: 'idle', focus: 'Button1', leaving: [], inert: false,
                                        boxOpen: false, closing: false });

    // A transition: the story read out, the focus moved, the pressed button gone.
    await page.focus('#Button2');
    await page.keyboard.press('Enter');
    const top = topAfter(['Button2']);
    assert.deepEqual(await now(page), { state: 'announced', focus: 'Button2', leaving: ['Button2'], inert: false,
                                        boxOpen: false, closing: false });
    await advance(page, 499);
    assert.equal((await now(page)).state, 'announced');
    await advance(page, 1);
    assert.deepEqual(await now(page), { state: 'settling', focus: top, leaving: ['Button2'], inert: false,
                                        boxOpen: false, closing: false });
    await advance(page, 250);
    assert.deepEqual(await now(page), { state: 'idle', focus: top, leaving: [], inert: false, boxOpen: false,
                                        closing: false });
    assert.deepEqual(problems, []);
    await page.close();
});

test('a key pressed inside a wait ends it at once', async () => {
    const { page, problems } = await openSettled();
    // Inside "boxClosing": the closed box goes.
    await page.focus('#Button1');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Enter');
    assert.equal((await now(page)).state, 'boxClosing');
    await page.keyboard.down('Shift');
    assert.deepEqual(await now(page), { state: 'idle', focus: 'Button1', leaving: [], inert: false, boxOpen: false,
                                        closing: false });
    await page.keyboard.up('Shift');
    // Inside "announced": the focus moves and the pressed button goes.
    const top = topAfter(['Button2']);
    await page.focus('#Button2');
    await page.keyboard.press('Enter');
    await page.keyboard.down('Shift');
    assert.deepEqual(await now(page), { state: 'idle', focus: top, leaving: [], inert: false, boxOpen: false,
                                        closing: false });
    await page.keyboard.up('Shift');
    // Inside "settling": the pressed button goes.
    await page.keyboard.press('Enter');
    await advance(page, 500);
    assert.equal((await now(page)).state, 'settling');
    assert.equal((await now(page)).leaving.length, 1);
    await page.keyboard.down('Shift');
    assert.deepEqual((await now(page)).leaving, []);
    assert.equal((await now(page)).state, 'idle');
    await page.keyboard.up('Shift');
    assert.deepEqual(problems, []);
    await page.close();
});

test('a box opened while the focus waits to move gives the focus back to the new top choice',
    async () => {
        const { page, problems } = await openSettled();
        await page.focus('#Button2');
        await page.keyboard.press('Enter');
        await advance(page, 10_000);
        // A screen reader presses buttons with no key or pointer event: a
        // transition, and at once a dead end of the screen it leads to.
        await page.evaluate(() => document.getElementById('Button1StartVar2').click());
        assert.equal((await now(page)).state, 'announced');
        await page.evaluate(() => document.getElementById('Button1Var1Left').click());
        assert.equal((await now(page)).boxOpen, true);
        assert.deepEqual((await now(page)).leaving, [], 'the button the transition hid is gone');
        await page.evaluate(() => document.getElementById('message-ok').click());
        await advance(page, 1000);
        assert.equal((await now(page)).focus, topAfter(['Button2', 'Button1StartVar2']));
        assert.deepEqual(problems, []);
        await page.close();
    });
