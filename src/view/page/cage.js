// Runs before X_ITE and before any scene: what the page needs that this QtWebEngine lacks, and
// the ways out of the page that no request interceptor sees, taken away.
"use strict";

// X_ITE 15 loads every EXTERNPROTO and Inline through Promise.withResolvers, which this
// Chromium does not have yet.
if (typeof Promise .withResolvers !== "function")
{
   Object .defineProperty (Promise, "withResolvers", { value ()
   {
      let resolve, reject;

      const promise = new this ((yes, no) => { resolve = yes; reject = no; });

      return { promise, resolve, reject };
   }, writable: true, configurable: true });
}

// WebRTC opens its own connections, past the page's policy and the host's request interceptor,
// and this QtWebEngine cannot turn it off: the page has none.
for (const name of ["RTCPeerConnection", "webkitRTCPeerConnection", "RTCDataChannel",
                    "RTCSessionDescription", "RTCIceCandidate"])
{
   delete window [name];
}

// A frame is a window of its own, with WebRTC in it again. A frame put into the page, or into a
// shadow tree of it, is taken out before the script that put it there goes on.
{
   const frames = "iframe, frame, object, embed";

   function removeFrames ({ target })
   {
      if (!(target instanceof Element))
         return;

      if (target .matches (frames))
         target .remove ();

      for (const frame of target .querySelectorAll (frames))
         frame .remove ();
   }

   window .addEventListener ("DOMNodeInserted", removeFrames, true);

   // Shadow trees, X_ITE's among them, have no such events: whatever inserts there looks after
   // itself.
   function afterInserting (node)
   {
      const root = node ?.getRootNode ?.();

      if (root instanceof ShadowRoot)
      {
         for (const frame of root .querySelectorAll (frames))
            frame .remove ();
      }
   }

   const methods = [[Node, ["appendChild", "insertBefore", "replaceChild"]],
                    [Element, ["append", "prepend", "before", "after", "replaceWith",
                               "insertAdjacentElement", "insertAdjacentHTML"]],
                    [DocumentFragment, ["append", "prepend"]],
                    [CharacterData, ["before", "after", "replaceWith"]]];

   for (const [type, names] of methods)
   {
      for (const name of names)
      {
         const method = type .prototype [name];

         Object .defineProperty (type .prototype, name, { value (... args)
         {
            const result = method .apply (this, args);

            afterInserting (this);

            return result;
         }, writable: true, configurable: true });
      }
   }

   for (const [type, name] of [[Element, "innerHTML"], [Element, "outerHTML"], [ShadowRoot, "innerHTML"]])
   {
      const property = Object .getOwnPropertyDescriptor (type .prototype, name);
      const parent   = function () { return this .parentNode; };

      Object .defineProperty (type .prototype, name, Object .assign ({ }, property, { set (value)
      {
         const at = name === "outerHTML" ? parent .call (this) : this;

         property .set .call (this, value);
         afterInserting (at);
      } }));
   }

   for (const name of ["insertNode", "surroundContents"])
   {
      const method = Range .prototype [name];

      Object .defineProperty (Range .prototype, name, { value (... args)
      {
         method .apply (this, args);
         afterInserting (this .startContainer);
      }, writable: true, configurable: true });
   }
}

// Rewriting the document wipes the page's listeners above, and inserting HTML through an
// editing command goes round the wrapped methods: the page needs neither.
for (const name of ["open", "write", "writeln"])
{
   Object .defineProperty (Document .prototype, name, { value () { }, writable: true, configurable: true });
}

// Nothing in the page writes the clipboard: the user's Ctrl+C, Ctrl+X and Ctrl+V in the view go
// to the editor through the window, and a scene's script must not put its own text there. The
// copy and cut events are stopped before any listener of the page sees them, with nothing
// selected to copy (a cancelled event would write its empty data over the clipboard), and the
// commands that raise them refused.
for (const name of ["copy", "cut"])
{
   // Taken now: a scene's script may replace the prototypes' methods later.
   const selection = window .getSelection .bind (window);
   const stop      = Event .prototype .stopImmediatePropagation;
   const clear     = Selection .prototype .removeAllRanges;

   window .addEventListener (name, event =>
   {
      stop .call (event);
      clear .call (selection ());
   },
   true);
}

{
   const execCommand = Document .prototype .execCommand;

   Object .defineProperty (Document .prototype, "execCommand", { value (command, ... args)
   {
      if (/^(insert(html|image)|copy|cut|paste)$/i .test (String (command)))
         return false;

      return execCommand .call (this, command, ... args);
   }, writable: true, configurable: true });
}

// This QtWebEngine's fetch () takes no scheme but its own; X_ITE loads the scene's files (an
// Inline, an EXTERNPROTO) and its own libraries with it. Those of the page's origin come
// through XMLHttpRequest; anything else goes to fetch () as before, where the policy stops it.
{
   const fetchElsewhere = window .fetch .bind (window);

   Object .defineProperty (window, "fetch", { value (resource, options)
   {
      const url = new URL (resource instanceof Request ? resource .url : String (resource), document .baseURI);

      if (url .protocol !== location .protocol || url .host !== location .host)
         return fetchElsewhere (resource, options);

      return new Promise ((resolve, reject) =>
      {
         const request = new XMLHttpRequest ();
         const signal  = options ?.signal;

         request .open ("GET", url .href);
         request .responseType = "arraybuffer";

         request .onload = () => resolve (new Response (request .response,
         {
            status: request .status || 200,
            headers: { "content-type": request .getResponseHeader ("content-type") ?? "" },
         }));

         request .onerror = () => reject (new TypeError ("Failed to fetch " + url .href));

         signal ?.addEventListener ("abort", () =>
         {
            request .abort ();
            reject (signal .reason ?? new DOMException ("The load was aborted.", "AbortError"));
         });

         request .send ();
      });
   }, writable: true, configurable: true });
}
