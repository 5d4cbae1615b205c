// One message per cloud failure code (a page looks the failure's `code` up here), and the four
// labels of the failure views, which are never failure codes.
export const cloudErrors = {
  no_api_key: 'No API key saved for this provider. Add one in Cloud to use cloud actions.',
  auth_failed: 'That API key was rejected. Check it in Cloud — it may have been revoked or mistyped.',
  quota_exhausted: "Your account with this provider is out of credit. Waiting won't help — top it up on their site.",
  rate_limited: 'The provider is rate-limiting your key right now. Wait a moment and try again.',
  timeout: 'The request took too long and was stopped. Try again.',
  network: "Couldn't reach the provider. Check your internet connection and try again.",
  model_unavailable: "The provider doesn't recognize that model. Check the model name in Cloud.",
  too_large: 'That file is too large to send to this provider.',
  content_rejected: 'The provider declined to answer this request.',
  unsupported_attachment: "This provider can't accept that kind of file. Try another provider, or attach it as text.",
  provider_error: 'The provider had a problem answering. Trying again usually works.',
  key_store_unavailable: "Nuvra couldn't reach your keychain to read the API key. Unlock it and try again.",
  malformed:
    "The provider rejected that request. Double-check your API key — if it's correct, this one is a bug on our side.",
  retry: 'Try again',
  openSettings: 'Open Cloud',
  dismiss: 'Dismiss',
  truncated: 'This answer was cut off before it finished.',
};
